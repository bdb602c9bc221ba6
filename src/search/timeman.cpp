#include "search/timeman.h"

#include "position/board.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/game.h"

double tRemain = DEFAULT_CLOCK;
double time_base = DEFAULT_CLOCK;
double time_inc = 0.0;
int32_t moves_to_go = 0;
bool time_supplied = false;
uint32_t max_depth = DEFAULT_MAX_DEPTH;
uint32_t max_nodes = 0;
std::atomic<bool> tExact{false};
std::atomic<double> t2thnk{0.0};
double tSpent = 0.0;
int32_t moves_left = 0;
std::atomic<bool> ponderhit_received{false};

void set_default_limits() {
    max_depth = DEFAULT_MAX_DEPTH;
    moves_to_go = 0;
    max_nodes = 0;
    time_supplied = false;
    tRemain = time_base = DEFAULT_CLOCK;
    time_inc = 0.0;
}

void compute_time_budget() {
    const int32_t h = game_ply / 2;

    // The clock as this move finds it: less what the last search used, unless
    // the interface has just reported it. A clock at or below zero counts by
    // its absolute value.
    double a = tRemain;
    if (!time_supplied) a -= tSpent;
    if (!(a > 0.0)) a = -a;
    tRemain = a;

    // Moves left in the period, and c, the moves played in it so far.
    uint32_t c;
    if (moves_to_go != 0) {
        c = uint32_t(h) % uint32_t(moves_to_go);
        moves_left = uci_mode.load() ? moves_to_go : moves_to_go - int32_t(c);
    } else {
        c = uint32_t(h);
        moves_left = DEFAULT_MOVES_LEFT;
    }

    // A fixed time per move is spent exactly; so is the share of a period's
    // last few moves, and of a low sudden-death clock without increment.
    double divisor;
    if (time_base == 0.0) {
        moves_left = 1;
        divisor = 1.0;
        tExact.store(true);
    } else {
        divisor = double(moves_left);
        if (!tExact.load() &&
            (moves_left <= EXACT_MOVES_LEFT ||
             (time_inc == 0.0 && moves_to_go == 0 && a < LOW_CLOCK_FRACTION * time_base)))
            tExact.store(true);
    }

    // A new period adds its base time (never on either side's first move).
    if (c == 0 && game_ply >= 2) {
        if (!time_supplied) {
            a += time_base;
            tRemain = a;
        }
        if (moves_left > 5) tExact.store(false);
    }

    if (!time_supplied) {
        a += time_inc;
        tRemain = a;
    }

    // The share of this move: the whole share when spent exactly, half of it
    // otherwise. With an increment an exact budget is the increment, but
    // never more than the clock holds.
    double budget = a / divisor;
    if (moves_left == 1 || tExact.load()) {
        if (time_inc != 0.0 && time_base != 0.0) budget = time_inc < a ? time_inc : a;
    } else {
        budget = a / divisor * BUDGET_FACTOR;
    }
    t2thnk.store(budget);

    time_supplied = false;
}

void check_time() {
    // A node limit replaces every clock test. The threshold is computed in
    // signed 64 bits, so a limit below 512 stops at the first check instead
    // of wrapping around.
    if (max_nodes != 0) {
        if (int64_t(nodes) >= int64_t(max_nodes) - int64_t(TIME_CHECK_MASK + 1))
            stop_requested.store(true);
        return;
    }

    // A search that runs until told (go infinite, analyze, a ponder search
    // before its ponderhit) has no clock limit.
    if (run_until_told.load() || (pondering.load() && !ponderhit_received.load())) return;

    if (tExact.load()) {
        tSpent = search_clock.elapsed_us() - search_start_us.load();
        if (tSpent >= t2thnk.load() - TIME_MARGIN_US) stop_requested.store(true);
    } else if ((nodes & CLOCK_READ_MASK) == CLOCK_READ_MASK) {
        tSpent = search_clock.elapsed_us() - search_start_us.load();
        if (tSpent >= HARD_LIMIT_FACTOR * t2thnk.load() - TIME_MARGIN_US)
            stop_requested.store(true);
    }
}

void on_ponderhit() {
    // Set first: from here on check_time applies the clock again.
    ponderhit_received.store(true);
    const double e = search_clock.elapsed_us() - search_start_us.load();
    if (e >= PONDERHIT_FACTOR * t2thnk.load()) {
        // Pondered past five budgets: finish at the next clock check.
        tExact.store(true);
    } else {
        // Go on as a timed search; the pondering counts against its budget.
        pondering.store(false);
    }
    wake_waiting_search();
}
