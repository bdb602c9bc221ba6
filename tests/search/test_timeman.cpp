/*
 * Tests the time manager through its shared globals. compute_time_budget turns the clock state
 * left by the protocol commands into a per-move budget t2thnk, the exact flag tExact and
 * moves_left. check_time, which the search calls every so many nodes, then stops the search on a
 * node limit, on an exact budget, or on a hard limit of ten budgets. on_ponderhit switches a
 * ponder search to a timed one. Every input is a global, so the fixture resets the shared state
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "position/board.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/timeman.h"
#include "search_helpers.h"

namespace {

// Keeps the clock variables of one test from leaking into the next.
class TimeTest : public ::testing::Test {
  protected:
    // Only the flags and counters are reset here; TearDown restores tRemain, time_base, time_inc
    // and moves_to_go to DEFAULT_CLOCK, no increment and no move count for the next test.
    void SetUp() override {
        search_helpers::clear_search_flags();
        uci_mode = false;
        xboard_mode = false;
        max_nodes = 0;
        tExact = false;
        tSpent = 0.0;
        time_supplied = false;
        nodes = 0;
        game_ply = 0;
    }
    void TearDown() override {
        search_helpers::clear_search_flags();
        uci_mode = false;
        xboard_mode = false;
        max_nodes = 0;
        tExact = false;
        tRemain = time_base = DEFAULT_CLOCK;
        time_inc = 0.0;
        moves_to_go = 0;
        tSpent = 0.0;
        time_supplied = false;
        nodes = 0;
        game_ply = 0;
    }

    // The search clock as if the search had begun `ago_us` microseconds ago.
    static void search_started_ago(double ago_us) {
        search_clock.start();
        // Starting the clock first makes elapsed_us near zero, so the elapsed time later measured
        // against search_start_us is at least ago_us.
        search_start_us = search_clock.elapsed_us() - ago_us;
    }
};

// One row for a single compute_time_budget call: the fields up to exact_before set the globals
// named in their comments, and the rest are t2thnk, tExact, moves_left and tRemain read back
// afterwards.
struct BudgetCase {
    const char* name;
    bool uci;
    double remain;  // tRemain as the commands left it
    double base;
    double inc;
    int32_t to_go;
    bool supplied;
    double spent;   // tSpent of the last search
    int32_t plies;  // game_ply
    bool exact_before;
    // Expected:
    double budget;
    bool exact;
    int32_t left;
    double remain_after;
};

// Clock value of the go depth rows, which expect an infinite budget unless the exact flag and an
// increment are both set.
const double INF = INFINITY;

// Times are in microseconds. The non-exact expected budgets fit half the clock over the moves
// left: 300e6 / 32 / 2 = 4687500 in the first row. When a new period begins without supplied time,
// 50e6 - 10e6 spent + 300e6 base = 340e6, and 340e6 / 40 / 2 = 4.25e6.
const BudgetCase BUDGET_CASES[] = {
    {"start-up values, console, first move", false, 300e6, 300e6, 0, 0, false, 0, 0, false, 4687500,
     false, 32, 300e6},
    {"level 40 5 0, first move", false, 300e6, 300e6, 0, 40, false, 0, 0, false, 3750000, false, 40,
     300e6},
    {"go wtime 60000 winc 1000, first move", true, 60e6, 60e6, 1e6, 0, true, 1234, 0, false, 937500,
     false, 32, 60e6},
    {"st 10 after new", false, 0, 0, 10e6, 1, false, 0, 0, false, 10e6, true, 1, 10e6},
    // The 10 s less the 4 s used carry over into the next move's 10 s.
    {"st 10, next move", false, 10e6, 0, 10e6, 1, false, 4e6, 2, true, 16e6, true, 1, 16e6},
    {"level 40 5 0 with time, last move before the control", false, 20e6, 300e6, 0, 40, true, 0, 78,
     false, 20e6, true, 1, 20e6},
    {"level 40 5 0 with time, 8 moves before the control", false, 80e6, 300e6, 0, 40, true, 0, 64,
     false, 10e6, true, 8, 80e6},
    {"level 40 5 0 with time, a new period clears the exact flag", false, 200e6, 300e6, 0, 40, true,
     0, 80, true, 2.5e6, false, 40, 200e6},
    {"level 40 5 0 without time, a new period adds the base", false, 50e6, 300e6, 0, 40, false,
     10e6, 80, false, 4.25e6, false, 40, 340e6},
    {"moves to go in xboard counts the period's moves", false, 100e6, 300e6, 0, 30, true, 0, 20,
     false, 2.5e6, false, 20, 100e6},
    {"moves to go in UCI is the moves left", true, 120e6, 120e6, 0, 30, true, 0, 20, false, 2e6,
     false, 30, 120e6},
    {"sudden death below a quarter of the base", false, 74e6, 300e6, 0, 0, true, 0, 40, false,
     2312500, true, 32, 74e6},
    {"sudden death above a quarter of the base", false, 76e6, 300e6, 0, 0, true, 0, 40, false,
     1187500, false, 32, 76e6},
    {"UCI never sets the quarter rule", true, 74e6, 74e6, 0, 0, true, 0, 40, false, 1156250, false,
     32, 74e6},
    {"a negative clock counts by its absolute value", false, -5e6, 300e6, 0, 0, true, 0, 10, false,
     156250, true, 32, 5e6},
    {"exact with an increment below the clock", true, 60e6, 60e6, 1e6, 5, true, 0, 0, false, 1e6,
     true, 5, 60e6},
    // The increment alone would be 10 s with 4 s on the clock: a loss on time.
    {"exact with an increment above the clock", true, 4e6, 4e6, 10e6, 2, true, 0, 0, false, 4e6,
     true, 2, 4e6},
    {"go depth", true, INF, INF, 0, 0, false, 5e6, 12, false, INF, false, 32, INF},
    {"go depth with the exact flag left set and an increment", true, INF, INF, 1e6, 0, false, 5e6,
     12, true, 1e6, true, 32, INF},
};

TEST_F(TimeTest, BudgetWorkedExamples) {
    for (const BudgetCase& c : BUDGET_CASES) {
        SCOPED_TRACE(c.name);
        uci_mode = c.uci;
        xboard_mode = !c.uci;
        tRemain = c.remain;
        time_base = c.base;
        time_inc = c.inc;
        moves_to_go = c.to_go;
        time_supplied = c.supplied;
        tSpent = c.spent;
        game_ply = c.plies;
        tExact = c.exact_before;
        compute_time_budget();
        EXPECT_EQ(t2thnk.load(), c.budget);
        EXPECT_EQ(tExact.load(), c.exact);
        EXPECT_EQ(moves_left, c.left);
        EXPECT_EQ(tRemain, c.remain_after);
        // The call consumes time_supplied in every row, whatever it was before.
        EXPECT_FALSE(time_supplied);
    }
}

// Counts nodes the way the search does and returns the count at which
// check_time stopped the search (0 when it never did).
uint64_t count_until_stop(uint64_t bound) {
    // As in the search loop, check_time runs only on counts whose low bits match TIME_CHECK_MASK.
    // stop_requested is read after every node, so the returned count is the one whose check set
    // it.
    nodes = 0;
    while (nodes < bound) {
        ++nodes;
        if ((nodes & TIME_CHECK_MASK) == TIME_CHECK_MASK) check_time();
        if (stop_requested.load()) return nodes;
    }
    return 0;
}

TEST_F(TimeTest, NodeLimitStopsAtTheFirstCheckPastItsThreshold) {
    // An infinite budget leaves only the node limit able to stop these searches.
    t2thnk = INFINITY;
    // Every expected count is one below a multiple of 512. They fit a stop at the first check
    // where nodes reach max_nodes less 512: 10000 - 512 = 9488 is first reached at 9727, and 1536
    // - 512 = 1024 skips 1023 and gives 1535. Limits of 512 or less stop at 511.
    const struct {
        uint32_t limit;
        uint64_t stop_at;
    } cases[] = {{10000, 9727}, {100, 511}, {1, 511}, {512, 511}, {1024, 1023}, {1536, 1535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        stop_requested = false;
        max_nodes = c.limit;
        EXPECT_EQ(count_until_stop(100000), c.stop_at);
    }
}

TEST_F(TimeTest, NodeLimitNearTheTopOfThirtyTwoBits) {
    // With that 512 margin, a limit of 2^32 - 1 stops from 2^32 - 513 on, and one node earlier
    // does not.
    max_nodes = 0xffffffffu;
    nodes = 0xffffffffull - 513;
    check_time();
    EXPECT_FALSE(stop_requested.load());
    nodes = 0xffffffffull - 512;
    check_time();
    EXPECT_TRUE(stop_requested.load());
    stop_requested = false;
    // A count past 32 bits still stops, so the comparison does not cut nodes to the width of
    // max_nodes.
    nodes = 1ull << 33;
    check_time();
    EXPECT_TRUE(stop_requested.load());
}

// With a node limit the clock is not looked at, even when it has run out.
TEST_F(TimeTest, NodeLimitTakesThePlaceOfTheClock) {
    max_nodes = 100000;
    tExact = true;
    t2thnk = 1e6;
    tSpent = 123.0;
    search_started_ago(60e6);
    nodes = 8191;
    check_time();
    EXPECT_FALSE(stop_requested.load());
    // tSpent keeps its value, which shows the clock was not read at all.
    EXPECT_EQ(tSpent, 123.0);
}

// Under the exact flag the clock is read at every check, here at 511, and each read stores the
// elapsed time in tSpent. The search stops within 50 ms of the budget: 10e6 - 50000 = 9.95e6, so 5
// s goes on and 9.96 s stops.
TEST_F(TimeTest, ExactBudgetStopsFiftyMillisecondsShort) {
    tExact = true;
    t2thnk = 10e6;
    nodes = 511;
    search_started_ago(5e6);
    check_time();
    EXPECT_FALSE(stop_requested.load());
    EXPECT_GE(tSpent, 5e6);

    search_started_ago(9.96e6);  // past 9,950,000
    check_time();
    EXPECT_TRUE(stop_requested.load());
    EXPECT_GE(tSpent, 9.96e6);
}

// Without the exact flag the clock is read every 8192 nodes only, against
// ten budgets.
TEST_F(TimeTest, HardLimitAtClockReadsOnly) {
    t2thnk = 1e6;
    tSpent = 7.0;
    search_started_ago(9.96e6);  // past 10 x 1 s - 50 ms
    nodes = 511;
    check_time();
    EXPECT_FALSE(stop_requested.load());
    // 511 is not a clock read here, so tSpent keeps 7 and nothing stops although the hard limit
    // has passed.
    EXPECT_EQ(tSpent, 7.0);
    nodes = 8191;
    // 8191 is a clock read, and 9.96 s is past 10 x 1e6 - 50000 = 9.95e6.
    check_time();
    EXPECT_TRUE(stop_requested.load());

    stop_requested = false;
    search_started_ago(5e6);
    // 16383 is also a clock read, but 5 s is below the hard limit.
    nodes = 16383;
    check_time();
    EXPECT_FALSE(stop_requested.load());
}

// A search that runs until told has no clock limit, but keeps a node limit.
TEST_F(TimeTest, UntilToldSkipsTheClockTests) {
    // Each case runs with and without the exact flag, a minute into a 1 s budget, so any case that
    // reads the clock stops. A ponder search counts as timed only after its ponderhit.
    const struct {
        const char* name;
        bool until_told;
        bool ponder;
        bool hit;
        bool stops;
    } cases[] = {
        {"go infinite / analyze", true, false, false, false},
        {"ponder search before its ponderhit", false, true, false, false},
        {"ponder search after its ponderhit", false, true, true, true},
        {"plain search", false, false, false, true},
    };
    for (const auto& c : cases) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (exact ? ", exact" : ", not exact"));
            stop_requested = false;
            run_until_told = c.until_told;
            pondering = c.ponder;
            ponderhit_received = c.hit;
            tExact = exact;
            t2thnk = 1e6;
            search_started_ago(60e6);
            nodes = 8191;
            check_time();
            EXPECT_EQ(stop_requested.load(), c.stops);
        }
    }

    stop_requested = false;
    run_until_told = true;
    max_nodes = 100;
    // A node limit still applies to a search run until told: a limit of 100 stops at the first
    // check, 511.
    EXPECT_EQ(count_until_stop(100000), 511u);
}

TEST_F(TimeTest, EarlyPonderhitTurnsIntoATimedSearch) {
    pondering = true;
    t2thnk = 1e6;
    search_started_ago(2e6);  // below 5 budgets
    // Two seconds is below 5 budgets, so the ponder search becomes an ordinary timed search:
    // pondering is cleared and the exact flag stays off.
    on_ponderhit();
    EXPECT_TRUE(ponderhit_received.load());
    EXPECT_FALSE(pondering.load());
    EXPECT_FALSE(tExact.load());
    // The time pondered counts: 2 s is still below the hard limit of 10 s.
    nodes = 8191;
    check_time();
    EXPECT_FALSE(stop_requested.load());
    // At 9.96 s the same count of 8191 passes 10e6 - 50000 and stops.
    search_started_ago(9.96e6);
    check_time();
    EXPECT_TRUE(stop_requested.load());
}

TEST_F(TimeTest, LatePonderhitStopsAtTheNextCheck) {
    pondering = true;
    t2thnk = 1e6;
    search_started_ago(6e6);  // past 5 budgets
    // Past 5 budgets, pondering stays set and the exact flag is set. As in the
    // ponder-after-ponderhit case above, the clock then applies, and the exact flag makes even the
    // check at 511 stop.
    on_ponderhit();
    EXPECT_TRUE(ponderhit_received.load());
    EXPECT_TRUE(pondering.load());
    EXPECT_TRUE(tExact.load());
    nodes = 511;
    check_time();
    EXPECT_TRUE(stop_requested.load());
}

}  // namespace
