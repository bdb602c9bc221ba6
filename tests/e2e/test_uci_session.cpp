// UCI sessions with the real engine binary.
#include <gtest/gtest.h>

#include "engine_process.h"
#include "session_helpers.h"

namespace {

// White: king g6, queen a2; Black: king h8. Only Qa8 mates at once.
const char* const MATE_IN_ONE = "7k/8/6K1/8/8/8/Q7/8 w - - 0 1";

// Reads the reply to uci one line at a time in a fixed order, so one missing, extra or reordered
// line makes every comparison after it fail.
TEST(UciSession, IdentificationLines) {
    EngineProcess engine;
    engine.write_line("uci");
    const std::vector<std::string> expected = {
        "id name Obrin v.071", "id author Aldo Quenby",
        "option name Hash type spin default 64 min 0 max 2048", "uciok"};
    for (const std::string& want : expected) EXPECT_EQ(engine.read_line(), want);
}

// The isready that matters is the one sent during go infinite: readyok arriving with no bestmove
// before it shows that the answer does not wait for the search to end.
TEST(UciSession, IsreadyAnswersAtOnceAlsoDuringASearch) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("isready");
    EXPECT_EQ(engine.read_line(), "readyok");

    engine.write_line("position startpos");
    engine.write_line("go infinite");
    // Waiting for a first info depth line makes sure the search is really running before isready
    // goes out.
    ASSERT_TRUE(engine.wait_for("info depth"));
    bool ready = false;
    const auto lines = lines_until_ready(engine, &ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(count_starting(lines, "bestmove"), 0) << "the search must still be running";
    engine.write_line("stop");
    EXPECT_TRUE(engine.wait_for("bestmove"));
}

TEST(UciSession, SetoptionHashIsSilent) {
    EngineProcess engine;
    start_uci(engine);
    // Any output from setoption would be read in place of readyok below and fail the check.
    engine.write_line("setoption name Hash value 128");
    engine.write_line("isready");
    EXPECT_EQ(engine.read_line(), "readyok");
}

TEST(UciSession, PositionWithMovesAndFen) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos moves e2e4 e7e5");
    engine.write_line("fen");
    EXPECT_EQ(engine.read_line(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");

    // A FEN set-up prints its key line in UCI mode too; the moves follow it.
    engine.write_line("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7");
    // The key line has to be read here, or the read after fen would get it instead of the FEN.
    const auto key = engine.read_line();
    ASSERT_TRUE(key);
    EXPECT_TRUE(starts_with(*key, "( hash_key = ")) << *key;
    engine.write_line("fen");
    // e2e4 resets the halfmove clock to 0 and the king move e8d7 makes it 1; Black's move raises
    // the move number to 2; White is to move, so the en-passant field is empty.
    EXPECT_EQ(engine.read_line(), "8/3k4/8/8/4P3/8/8/4K3 w - - 1 2");

    // X is no piece letter; a bare position fen with no fields gets the same answer.
    engine.write_line("position fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1");
    EXPECT_EQ(engine.read_line(), "Illegal position");
    engine.write_line("position fen");
    EXPECT_EQ(engine.read_line(), "Illegal position");
}

TEST(UciSession, SearchLimits) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");

    bool found = false;
    engine.write_line("go depth 5");
    // found reports whether bestmove came before the deadline; the deepest info line must be
    // exactly 5, so the search neither stops short of the limit nor goes past it.
    auto lines = engine.collect_until("bestmove", &found, SEARCH_DEADLINE);
    ASSERT_TRUE(found);
    EXPECT_EQ(deepest_info(lines), 5);

    engine.write_line("go nodes 10000");
    lines = engine.collect_until("bestmove", &found, SEARCH_DEADLINE);
    ASSERT_TRUE(found);
    for (const std::string& line : lines) {
        // at + 7 skips the seven characters of " nodes ", so for "info depth 4 nodes 812 ..."
        // atoll reads 812; only lines with a positive depth are checked.
        const size_t at = line.find(" nodes ");
        if (info_depth(line) > 0 && at != std::string::npos) {
            EXPECT_LE(std::atoll(line.c_str() + at + 7), 10000) << line;
        }
    }

    engine.write_line("go movetime 500");
    EXPECT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));

    engine.write_line("position startpos moves e2e4");
    // No stop is sent: with clocks and increments the search must end on its own.
    engine.write_line("go wtime 2000 btime 2000 winc 100 binc 100");
    EXPECT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));
}

TEST(UciSession, GoInfiniteReportsOnlyAfterStop) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    engine.write_line("go infinite");
    // Two seconds of output with no bestmove show the search is not ending on its own.
    EXPECT_EQ(count_starting(engine.collect_for(Seconds(2.0)), "bestmove"), 0);
    engine.write_line("stop");
    const auto best = engine.wait_for("bestmove");
    ASSERT_TRUE(best);
    // The reply after stop must carry no ponder move.
    EXPECT_EQ(best->find(" ponder "), std::string::npos) << *best;
}

TEST(UciSession, GoStopGivesExactlyOneBestmoveEachTime) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    // Each go is followed at once by stop with nothing read in between; after all 200 rounds there
    // must be exactly 200 bestmove lines.
    constexpr int ROUNDS = 200;
    for (int i = 0; i < ROUNDS; ++i) {
        engine.write_line("go");
        engine.write_line("stop");
    }
    bool ready = false;
    auto lines = lines_until_ready(engine, &ready);
    ASSERT_TRUE(ready);
    EXPECT_EQ(count_starting(lines, "bestmove"), ROUNDS);
    // stop waits for the report, so nothing can follow readyok.
    lines = lines_until_ready(engine, &ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(count_starting(lines, "bestmove"), 0);
}

TEST(UciSession, QuitDuringASearchEndsTheProcess) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    engine.write_line("go infinite");
    ASSERT_TRUE(engine.wait_for("info depth"));
    // quit arrives while the search is still running, and the process must still end with exit
    // status 0.
    engine.write_line("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// A search asked to run until told otherwise whose deepening ends by
// itself waits, and reports only when it is stopped.
TEST(UciSession, InfiniteSearchWaitsAfterItsDeepeningEnds) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    // A depth limit of 3 ends the deepening quickly, but the word infinite keeps the report back
    // until stop.
    engine.write_line("go depth 3 infinite");
    EXPECT_EQ(count_starting(engine.collect_for(Seconds(2.0)), "bestmove"), 0);
    bool ready = false;
    auto lines = lines_until_ready(engine, &ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(count_starting(lines, "bestmove"), 0);
    engine.write_line("stop");
    EXPECT_TRUE(engine.wait_for("bestmove"));

    // A mate found does not end an infinite search either.
    engine.write_line("position fen " + std::string(MATE_IN_ONE));
    // The key line is thrown away so that the lines collected next come only from the search.
    engine.read_line();  // its key line
    engine.write_line("go infinite");
    lines = engine.collect_for(Seconds(2.0));
    EXPECT_EQ(count_starting(lines, "bestmove"), 0);
    engine.write_line("stop");
    const auto best = engine.wait_for("bestmove");
    ASSERT_TRUE(best);
    // Moving the queen from a2 to a8 is the only mate.
    EXPECT_EQ(*best, "bestmove a2a8");
}

TEST(UciSession, InfiniteAfterAShortClockRunsOn) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    // Each side has a 1000 ms clock; the next go infinite must not take over this time limit.
    engine.write_line("go wtime 1000 btime 1000");
    ASSERT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));
    engine.write_line("go infinite");
    EXPECT_EQ(count_starting(engine.collect_for(Seconds(2.0)), "bestmove"), 0);
    engine.write_line("stop");
    EXPECT_TRUE(engine.wait_for("bestmove"));
}

TEST(UciSession, PonderSearchReportsOnlyAfterPonderhit) {
    EngineProcess engine;
    start_uci(engine);
    // A short clock: a ponder search that watched it would end at once.
    engine.write_line("position startpos moves e2e4");
    engine.write_line("go ponder wtime 1000 btime 1000");
    // With a ponder search the clock is ignored, so two seconds pass without a report.
    EXPECT_EQ(count_starting(engine.collect_for(Seconds(2.0)), "bestmove"), 0);
    engine.write_line("ponderhit");
    EXPECT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));

    // Its deepening ended by its depth limit, it waits for the ponderhit.
    engine.write_line("go ponder depth 3");
    // Depth 3 ends the deepening long before the two seconds run out, yet no bestmove comes before
    // ponderhit.
    EXPECT_EQ(count_starting(engine.collect_for(Seconds(2.0)), "bestmove"), 0);
    engine.write_line("ponderhit");
    EXPECT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));

    // stop ends a ponder search too.
    engine.write_line("go ponder depth 3");
    // stop is sent straight after go ponder, without waiting for any output.
    engine.write_line("stop");
    EXPECT_TRUE(engine.wait_for("bestmove"));
}

// A go with limit words of its own keeps nothing of an earlier go's limits.
TEST(UciSession, LimitWordsStartFromACleanSlate) {
    EngineProcess engine;
    start_uci(engine);
    engine.write_line("position startpos");
    bool found = false;
    engine.write_line("go depth 2");
    ASSERT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));
    engine.write_line("go infinite");
    // Past the earlier depth limit.
    EXPECT_TRUE(engine.wait_for("info depth 4", SEARCH_DEADLINE));
    engine.write_line("stop");
    ASSERT_TRUE(engine.wait_for("bestmove"));

    // An earlier movetime's increment and moves-to-go do not limit a depth search.
    engine.write_line("go movetime 100");
    ASSERT_TRUE(engine.wait_for("bestmove", SEARCH_DEADLINE));
    // Reaching depth 6 shows that the 100 ms movetime of the previous go no longer cuts the search
    // short.
    engine.write_line("go depth 6");
    const auto lines = engine.collect_until("bestmove", &found, SEARCH_DEADLINE);
    ASSERT_TRUE(found);
    EXPECT_EQ(deepest_info(lines), 6);
}

}  // namespace
