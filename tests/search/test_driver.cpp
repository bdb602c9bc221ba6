// The search procedure: when the deepening ends, what it reports, the
// resignation rule and the totals. Each search runs search_main directly on
// this thread, as the search thread would, with the limits a UCI `go` sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "protocol/control.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/search_test_util.h"
#include "search/timeman.h"

namespace {

class Deepening : public ModesTest {
  protected:
    void SetUp() override {
        set_modes(true, false);
        new_game();
        max_depth = DEFAULT_MAX_DEPTH;
        max_nodes = 0;
        moves_to_go = 0;
        time_inc = 0.0;
        time_base = tRemain = INFINITY;  // what `go depth` and `go nodes` set
        pondering = false;
        run_until_told = false;
    }

    // One search as the thread runs it; returns its output lines.
    std::vector<std::string> run(const char* fen) {
        if (fen != nullptr) {
            EXPECT_TRUE(set_position_fen_quiet(fen)) << fen;
        }
        OutputCapture out;
        engine_busy = true;
        stop_requested = false;
        search_main();
        EXPECT_FALSE(engine_busy.load());
        return out.lines;
    }

    static int count_starting(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(Deepening, DepthLimitEndsTheDeepening) {
    // Depth 2 is the first iteration: a limit of 2 or less runs it alone.
    for (uint32_t limit : {0u, 1u, 2u, 5u}) {
        SCOPED_TRACE(limit);
        max_depth = limit;
        const auto lines = run(START);
        EXPECT_EQ(search_depth, std::max(limit, 2u));
        // Depths 2 and 3 print one line for the iteration; deeper ones a line
        // for every new best move.
        const int at_last = count_starting(lines, "info depth " + std::to_string(search_depth));
        if (search_depth <= 3) {
            EXPECT_EQ(at_last, 1);
        } else {
            EXPECT_GE(at_last, 1);
        }
        EXPECT_EQ(count_starting(lines, "info depth " + std::to_string(search_depth + 1)), 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u) << lines.back();
    }
}

TEST_F(Deepening, MateEndsTheDeepeningAtOnce) {
    // Qa8 is the only mate; no further iteration follows the one that finds it.
    const auto lines = run("7k/8/6K1/8/8/8/Q7/8 w - - 0 1");
    EXPECT_LT(search_depth, 5u);
    EXPECT_EQ(lines.back(), "bestmove a2a8");
    EXPECT_EQ(count_starting(lines, "resign"), 0);
}

TEST_F(Deepening, SingleReplyIsSearchedThroughDepthEight) {
    // Kxb2 is the only legal move.
    const auto lines = run("k7/8/8/8/8/8/1r6/K7 w - - 0 1");
    EXPECT_EQ(search_depth, 8u);
    EXPECT_EQ(lines.back(), "bestmove a1b2");
}

TEST_F(Deepening, SpentBudgetEndsTheDeepening) {
    // A fixed time per move (st 0.2): the search stops before depth 100.
    time_base = 0.0;
    time_inc = 200000.0;
    tRemain = 0.0;
    moves_to_go = 1;
    const auto lines = run(START);
    EXPECT_TRUE(tExact.load());
    EXPECT_LT(search_depth, 100u);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
}

TEST_F(Deepening, FourthLosingSearchResigns) {
    // A queen down: every search ends below -850; the fourth resigns first.
    max_depth = 3;
    for (int search = 1; search <= 4; ++search) {
        SCOPED_TRACE(search);
        const auto lines = run("4k3/8/8/3q4/8/8/8/4K3 w - - 0 1");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(resign_count, search);
        EXPECT_EQ(count_starting(lines, "resign"), search == 4 ? 1 : 0);
        if (search == 4) {
            EXPECT_EQ(lines[lines.size() - 2], "resign");
        }
        EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    }
    // A new game starts the count again.
    new_game();
    EXPECT_EQ(resign_count, 0);
}

TEST_F(Deepening, MatedOnTheBoardResignsAndOffersNoMove) {
    const auto lines = run("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    // The root has no move: no thinking line, the mate score resigns at once.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "resign");
    EXPECT_EQ(lines[1], "bestmove 0000");
    EXPECT_EQ(search_depth, 2u);
}

TEST_F(Deepening, TotalsAddUpUntilANewGame) {
    max_depth = 4;
    run(START);
    const uint64_t first = nodes;
    run(nullptr);
    EXPECT_EQ(total_nodes, first + nodes);
    EXPECT_GT(total_time, 0.0);
    new_game();
    EXPECT_EQ(total_nodes, 0u);
    EXPECT_EQ(total_time, 0.0);
}

TEST_F(Deepening, InheritedInfiniteModeInXboardReportsNothing) {
    // An analysis that ends by itself in xboard mode reports nothing and
    // leaves infinite_mode set; in UCI the result comes without a ponder move
    // and infinite_mode is cleared.
    set_modes(false, true);
    infinite_mode = true;
    max_depth = 3;
    auto lines = run(START);
    EXPECT_EQ(count_starting(lines, "move "), 0);
    EXPECT_TRUE(infinite_mode.load());

    set_modes(true, false);
    lines = run(START);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines.back().find(" ponder "), std::string::npos) << lines.back();
    EXPECT_FALSE(infinite_mode.load());
}

TEST_F(Deepening, StoppedBeforeItsFirstIterationReportsALegalMove) {
    set_position_fen_quiet(START);
    OutputCapture out;
    engine_busy = true;
    stop_requested = true;
    search_main();
    // No iteration ran: the first legal root move, without a ponder move.
    ASSERT_EQ(out.lines.size(), 1u);
    ASSERT_EQ(out.lines[0].rfind("bestmove ", 0), 0u) << out.lines[0];
    EXPECT_EQ(out.lines[0].size(), 13u) << out.lines[0];
    EXPECT_TRUE(play_move_text(out.lines[0].substr(9).c_str())) << out.lines[0];
}

TEST_F(Deepening, NodeLimitNeverPrintsAnUnscoredIteration) {
    // A limit of 100 stops at the first check (511 nodes), possibly before
    // any root move of an iteration has a score: no line may then show the
    // window's bound as a score.
    const char* const positions[] = {
        START,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
        "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
    };
    for (const char* fen : positions) {
        SCOPED_TRACE(fen);
        new_game();
        max_nodes = 100;
        const auto lines = run(fen);
        for (const std::string& l : lines) {
            EXPECT_EQ(l.find("--"), std::string::npos) << l;
            EXPECT_EQ(l.find("mate -3"), std::string::npos) << l;
        }
        EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    }
}

}  // namespace
