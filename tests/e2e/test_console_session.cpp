// Console sessions with the real engine binary: no protocol chosen.
#include <gtest/gtest.h>

#include "engine_process.h"
#include "session_helpers.h"

namespace {

TEST(ConsoleSession, PerftFromTheStartPosition) {
    EngineProcess engine;
    const std::pair<int, const char*> cases[] = {{1, "20"}, {2, "400"}, {3, "8902"}, {4, "197281"}};
    for (const auto& [depth, count] : cases) {
        engine.write_line("perft " + std::to_string(depth));
        EXPECT_EQ(engine.read_line(), "");
        EXPECT_EQ(engine.read_line(), std::string("nodes = ") + count);
        EXPECT_TRUE(starts_with(engine.read_line().value_or(""), "dt = "));
        EXPECT_TRUE(starts_with(engine.read_line().value_or(""), "Mnps = "));
        EXPECT_EQ(engine.read_line(), "");
    }
    // Past the last ply there is: counted as nothing.
    engine.write_line("perft 100");
    engine.read_line();
    EXPECT_EQ(engine.read_line(), "nodes = 0");
}

TEST(ConsoleSession, EvalAndFen) {
    EngineProcess engine;
    engine.write_line("eval");
    EXPECT_EQ(engine.read_line(), "Fast eval: 0 / 0");
    EXPECT_EQ(engine.read_line(), "Eval: 0");
    EXPECT_EQ(engine.read_line(), "(positive is white advantage)");
    EXPECT_TRUE(starts_with(engine.read_line().value_or(""), "hash key = 0x"));
    engine.write_line("fen");
    EXPECT_EQ(engine.read_line(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

    engine.write_line("force");
    engine.write_line("e2e4");
    engine.write_line("eval and some words");
    EXPECT_EQ(engine.read_line(), "Fast eval: 40 / 40");
    EXPECT_EQ(engine.read_line(), "Eval: -39");
    engine.read_line();
    engine.read_line();
    engine.write_line("fen");
    EXPECT_EQ(engine.read_line(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
}

TEST(ConsoleSession, UnknownCommandsAndIllegalMoves) {
    EngineProcess engine;
    engine.write_line("force");
    const std::pair<const char*, const char*> cases[] = {
        {"Quit", "Unknown command: Quit"},
        {"qu", "Unknown command: qu"},
        {"quit2", "Unknown command: quit2"},
        {"e2e9", "Unknown command: e2e9"},
        {"E2E4", "Unknown command: E2E4"},
        {"  e2e4", "Unknown command:   e2e4"},
        {"e2e5", "Illegal move"},
        {"a0a1", "Illegal move"},
        {"e2e4 ", "Illegal move"},
    };
    for (const auto& [line, answer] : cases) {
        engine.write_line(line);
        EXPECT_EQ(engine.read_line(), answer) << "for the line '" << line << "'";
    }
    // None of them moved anything.
    engine.write_line("fen");
    EXPECT_EQ(engine.read_line(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST(ConsoleSession, BlankLinesAndIgnoredWordsAreSilent) {
    EngineProcess engine;
    for (const char* line : {"", "   ", ";,;", "\t", ".", "random", "undo", "easy", "test",
                             "setvalue x 1", "stop", "?", "result", "exit"})
        engine.write_line(line);
    bool ready = false;
    EXPECT_EQ(lines_until_ready(engine, &ready), std::vector<std::string>{"readyok"});
    // Leading blanks and trailing delimiters around a command word.
    engine.write_line("   isready;");
    EXPECT_EQ(engine.read_line(), "readyok");
    engine.write_line("isready, and more");
    EXPECT_EQ(engine.read_line(), "readyok");
}

// A line is one command whatever its length; nothing of its tail runs as a
// command of its own. Each case is the line and the one answer it gets
// (none when empty); fen then shows where the game stands.
TEST(ConsoleSession, LongLinesAreOneCommandEach) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    std::string shuffle = "position startpos moves";
    for (int i = 0; i < 1000; ++i) shuffle += " g1f3 g8f6 f3g1 f6g8";  // 4,000 plies
    const std::string x16384(16384, 'x');
    const std::string x40000(40000, 'x');
    const struct {
        std::string line;
        std::string answer;
        std::string fen;
    } cases[] = {
        {x16384, "Unknown command: " + x16384, start},
        {x40000, "Unknown command: " + x40000, start},
        {"fen" + std::string(20000, ' ') + "now", start, start},
        // The far word is part of the position command, not a typed move.
        {"position startpos" + std::string(16366, ' ') + "e2e4", "", start},
        {shuffle, "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4000 2001"},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        engine.write_line("force");
        engine.write_line(c.line);
        engine.write_line("fen");
        bool ready = false;
        std::vector<std::string> expected;
        if (!c.answer.empty()) expected.push_back(c.answer);
        expected.push_back(c.fen);
        expected.push_back("readyok");
        EXPECT_EQ(lines_until_ready(engine, &ready), expected) << c.line.substr(0, 40);
        EXPECT_TRUE(ready);
    }
}

TEST(ConsoleSession, TypedMoveStartsASearchUnlessForced) {
    EngineProcess engine;
    engine.write_line("sd 3");
    engine.write_line("e2e4");
    const auto move = engine.wait_for("move ", SEARCH_DEADLINE);
    ASSERT_TRUE(move);
    // The console statistics follow the move.
    bool found = false;
    const auto stats = engine.collect_until("( tSpent=", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(stats.size(), 7u);
    // The engine played its move: White is to move again.
    engine.write_line("fen");
    const auto fen = engine.read_line().value_or("");
    EXPECT_NE(fen.find(" w "), std::string::npos) << fen;
    EXPECT_EQ(fen.substr(fen.size() - 2), " 2") << fen;
    // new in console mode prints the totals.
    engine.write_line("new");
    EXPECT_TRUE(starts_with(engine.read_line().value_or(""), "( Total node count: "));
    EXPECT_TRUE(starts_with(engine.read_line().value_or(""), "( MNPS = "));
}

TEST(ConsoleSession, EndOfInputEndsTheEngine) {
    {
        EngineProcess engine;
        engine.write_line("fen");
        engine.read_line();
        engine.close_input();
        EXPECT_EQ(engine.wait_exit(), 0);
    }
    {
        // A last line without its line feed is still handled.
        EngineProcess engine;
        engine.write_text("isready");
        engine.close_input();
        EXPECT_EQ(engine.read_line(), "readyok");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
    {
        // During a search: it is stopped and joined first.
        EngineProcess engine;
        engine.write_line("e2e4");
        engine.close_input();
        EXPECT_EQ(engine.wait_exit(), 0);
    }
    {
        EngineProcess engine;
        engine.write_line("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

}  // namespace
