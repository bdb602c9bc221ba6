// xboard sessions with the real engine binary.
#include <gtest/gtest.h>

#include "engine_process.h"
#include "protocol/build_date.h"
#include "session_helpers.h"

namespace {

const char* const AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

// The engine after xboard and protover 2, both answered.
void start_xboard(EngineProcess& engine) {
    engine.write_line("xboard");
    engine.read_line();
    engine.write_line("protover 2");
    engine.wait_for("feature ");
}

// Waits for a thinking line of the xboard form (it begins with the depth),
// so that the search has finished an iteration; false when none comes.
bool wait_for_thinking(EngineProcess& engine) {
    while (auto line = engine.read_line(SEARCH_DEADLINE))
        if (!line->empty() && (*line)[0] >= '2' && (*line)[0] <= '9') return true;
    return false;
}

TEST(XboardSession, BuildDateAndFeatureLines) {
    EngineProcess engine;
    engine.write_line("xboard");
    const auto date = engine.read_line();
    ASSERT_TRUE(date);
    EXPECT_TRUE(is_build_date_line(*date)) << *date;
    engine.write_line("protover 2");
    EXPECT_EQ(engine.read_line(),
              "feature myname=\"Obrin v.071\" setboard=1 analyze=1 san=0 colors=0 pause=0 "
              "usermove=0 time=1 draw=0 sigterm=0 sigint=0 memory=1 done=1 ");
    // The interface's answers are ignored silently.
    engine.write_line("accepted setboard");
    engine.write_line("accepted done");
    bool ready = false;
    EXPECT_EQ(lines_until_ready(engine, &ready), std::vector<std::string>{"readyok"});
}

TEST(XboardSession, GameWithTimeControls) {
    EngineProcess engine;
    start_xboard(engine);
    engine.write_line("new");
    engine.write_line("random");
    engine.write_line("level 40 5 0");
    engine.write_line("post");
    engine.write_line("hard");
    engine.write_line("time 30000");
    engine.write_line("otim 30000");
    engine.write_line("e2e4");
    auto reply = engine.wait_for("move ", SEARCH_DEADLINE);
    ASSERT_TRUE(reply);
    // The engine's board holds both moves: White to move, the pawn on e4.
    std::string fen = fen_of(engine);
    EXPECT_NE(fen.find("/4P3/"), std::string::npos) << fen;
    EXPECT_NE(fen.find(" w "), std::string::npos) << fen;

    engine.write_line("st 1");
    engine.write_line("d2d4");
    ASSERT_TRUE(engine.wait_for("move ", SEARCH_DEADLINE));

    // A depth limit: thinking lines (depth in the first column) stay within it.
    engine.write_line("sd 4");
    engine.write_line("g1f3");
    bool found = false;
    const auto lines = engine.collect_until("move ", &found, SEARCH_DEADLINE);
    ASSERT_TRUE(found);
    for (const std::string& line : lines) {
        if (!starts_with(line, "move ")) {
            EXPECT_LE(std::atoi(line.c_str()), 4) << line;
        }
    }
}

TEST(XboardSession, MemorySetboardForceAndResult) {
    EngineProcess engine;
    start_xboard(engine);
    engine.write_line("memory 32");
    engine.write_line("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const auto key = engine.read_line();
    ASSERT_TRUE(key);
    EXPECT_TRUE(starts_with(*key, "( hash_key = ")) << *key;
    EXPECT_EQ(fen_of(engine), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    engine.write_line("setboard not a position");
    EXPECT_EQ(engine.read_line(), "Illegal position");

    // In force mode typed moves are only played.
    engine.write_line("new");
    engine.write_line("force");
    engine.write_line("e2e4");
    EXPECT_EQ(fen_of(engine), AFTER_E4);

    // result stops a timed search, which still answers with its move.
    engine.write_line("go");
    ASSERT_TRUE(wait_for_thinking(engine));
    engine.write_line("result 1-0 {White mates}");
    bool ready = false;
    const auto lines = lines_until_ready(engine, &ready);
    ASSERT_TRUE(ready);
    EXPECT_EQ(count_starting(lines, "move "), 1);
}

TEST(XboardSession, MoveNowAndTimeDuringASearch) {
    EngineProcess engine;
    start_xboard(engine);
    engine.write_line("new");
    engine.write_line("level 0 60 0");
    engine.write_line("e2e4");
    ASSERT_TRUE(wait_for_thinking(engine));
    // Refused while the search runs, with the notice.
    engine.write_line("time 1000");
    EXPECT_TRUE(engine.wait_for("telluser time command recieved while engine is busy"));
    engine.write_line("?");
    EXPECT_TRUE(engine.wait_for("move "));
}

TEST(XboardSession, AnalysisFollowsMovesAndPositions) {
    EngineProcess engine;
    start_xboard(engine);
    engine.write_line("new");
    engine.write_line("analyze");
    // A move from the interface is played and analysed, never refused.
    engine.write_line("e2e4");
    bool found = false;
    engine.write_line("isready");
    auto lines = engine.collect_until("readyok", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(count_starting(lines, "Unknown command"), 0);
    EXPECT_EQ(count_starting(lines, "Illegal move"), 0);
    // The analysis of the new position runs: thinking lines arrive.
    EXPECT_TRUE(wait_for_thinking(engine));
    engine.write_line("e2e5");
    EXPECT_TRUE(engine.wait_for("Illegal move"));

    engine.write_line("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_TRUE(engine.wait_for("( hash_key = "));
    engine.write_line("setboard nonsense");
    EXPECT_TRUE(engine.wait_for("Illegal position"));
    engine.write_line("exit");
    lines = lines_until_ready(engine, &found);
    ASSERT_TRUE(found);
    // An analysis reports no move.
    EXPECT_EQ(count_starting(lines, "move "), 0);
    EXPECT_EQ(fen_of(engine), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");

    // The same with the move: played on the board the analysis used.
    engine.write_line("new");
    engine.write_line("analyze");
    engine.write_line("e2e4");
    engine.write_line("exit");
    EXPECT_EQ(fen_of(engine), AFTER_E4);
    // Out of analysis a move during a timed search is refused.
    engine.write_line("new");
    engine.write_line("e2e4");
    ASSERT_TRUE(wait_for_thinking(engine));
    engine.write_line("d2d4");
    EXPECT_TRUE(engine.wait_for("Unknown command: d2d4"));
    engine.write_line("?");
    EXPECT_TRUE(engine.wait_for("move "));
    const std::string fen = fen_of(engine);
    EXPECT_NE(fen.find(" w "), std::string::npos) << fen;
}

}  // namespace
