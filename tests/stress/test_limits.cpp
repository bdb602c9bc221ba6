// The engine under a limited address space (as `ulimit -v` sets it): a table
// size it cannot have leaves a working engine, which still answers and
// searches. Run on the Release build only: the sanitizer runtimes reserve
// terabytes of address space and do not start under such a limit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine_pipe.h"

using std::chrono::milliseconds;

namespace {

constexpr uint64_t ADDRESS_SPACE = 1ull << 30;  // 1 GB
constexpr milliseconds DEADLINE{120000};

bool starts_with(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

struct Case {
    const char* name;
    std::vector<std::string> setup;  // sent first; then the searches below
    bool xboard;
};

}  // namespace

TEST(ResourceLimits, EngineAnswersAndSearchesUnderOneGigabyte) {
    const Case cases[] = {
        {"default 64 MB table", {"uci"}, false},
        {"Hash 1000000", {"uci", "setoption name Hash value 1000000"}, false},
        {"Hash 900 (fails part way)", {"uci", "setoption name Hash value 900"}, false},
        {"Hash 0", {"uci", "setoption name Hash value 0"}, false},
        {"Hash 1000000 then 64",
         {"uci", "setoption name Hash value 1000000", "setoption name Hash value 64"},
         false},
        {"xboard memory 1000000", {"xboard", "protover 2", "memory 1000000"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnginePipe engine;
        ASSERT_TRUE(engine.start(engine_program(), ADDRESS_SPACE));
        for (const std::string& line : c.setup) engine.send(line);
        engine.send("isready");
        EXPECT_TRUE(
            engine.read_until([](const std::string& l) { return l == "readyok"; }, DEADLINE))
            << "no readyok";
        if (c.xboard) {
            for (const char* cmd : {"new", "sd 5", "go"}) engine.send(cmd);
            EXPECT_TRUE(engine.read_until(
                [](const std::string& l) { return starts_with(l, "move "); }, DEADLINE))
                << "no move";
        } else {
            for (const char* cmd : {"position startpos moves e2e4", "go depth 6"}) engine.send(cmd);
            EXPECT_TRUE(engine.read_until(
                [](const std::string& l) { return starts_with(l, "bestmove "); }, DEADLINE))
                << "no bestmove";
            engine.send("position startpos");
            engine.send("go nodes 20000");
            EXPECT_TRUE(engine.read_until(
                [](const std::string& l) { return starts_with(l, "bestmove "); }, DEADLINE))
                << "no bestmove";
        }
        engine.send("quit");
        engine.close_input();
        std::string line;
        while (engine.read_line(line, DEADLINE)) {
        }
        EXPECT_EQ(engine.wait_exit(DEADLINE), 0);
    }
}
