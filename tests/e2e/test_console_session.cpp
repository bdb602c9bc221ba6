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

TEST(ConsoleSession, LongLinesAreReadInPieces) {
    EngineProcess engine;
    // 16383 characters are one line; one more starts a second piece.
    const std::string whole(16383, 'x');
    engine.write_line(whole);
    EXPECT_EQ(engine.read_line(), "Unknown command: " + whole);
    engine.write_line(whole + "y");
    EXPECT_EQ(engine.read_line(), "Unknown command: " + whole);
    EXPECT_EQ(engine.read_line(), "Unknown command: y");
    // A piece can be a command: the tail of a long line is dispatched.
    engine.write_line(std::string(16383, ' ') + "isready");
    EXPECT_EQ(engine.read_line(), "readyok");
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
