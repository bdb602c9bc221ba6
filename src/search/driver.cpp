#include "search/driver.h"

#include <condition_variable>
#include <mutex>
#include <sstream>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/draw.h"
#include "position/make_move.h"
#include "protocol/control.h"
#include "search/output.h"
#include "search/picker.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tables.h"
#include "search/thinking.h"
#include "search/timeman.h"
#include "search/tt.h"

Move root_moves[MAX_MOVES];
uint32_t root_move_count = 0;
uint32_t root_index = 0;
uint32_t root_stable = 0;
uint32_t search_depth = 0;
int32_t resign_count = 0;
uint64_t total_nodes = 0;
double total_time = 0.0;
std::atomic<double> search_start_us{0.0};

// The search's start-up objects, constructed in this order during static
// initialisation and destroyed at exit (the table's storage freed).
Stopwatch search_clock;
HashTable hash_table;

namespace {

std::mutex wait_mutex;
std::condition_variable wait_signal;

double elapsed_since_start() { return search_clock.elapsed_us() - search_start_us.load(); }

// A search the user asked to run until told otherwise: UCI `go infinite`,
// xboard `analyze`, and a ponder search until its ponderhit arrives.
bool runs_until_told() {
    return run_until_told.load() || (pondering.load() && !ponderhit_received.load());
}

// Such a search whose deepening has ended by itself (its depth or node
// limit, depth 100) must not report unasked: it blocks here, still busy,
// until a command stops it or, for a ponder search, its ponderhit arrives.
void wait_until_told() {
    std::unique_lock<std::mutex> lock(wait_mutex);
    wait_signal.wait(lock, [] {
        return stop_commanded.load() || (!run_until_told.load() && ponderhit_received.load());
    });
}

// The two console header lines before the thinking lines.
void print_console_header() {
    std::ostringstream line;
    line << "( tRemain=" << tRemain / 1e6 << ", t2thnk=" << t2thnk.load() / 1e6
         << ", tExact = " << (tExact.load() ? "true " : "false ") << " )";
    output_line(line.str());
    output_line("Ply Value  Time    Nodes        Principal Variation");
}

}  // namespace

void wake_waiting_search() {
    // Taking the lock orders the flag the caller has just set before the
    // waiter's test of it, so no wake-up is lost.
    std::lock_guard<std::mutex> lock(wait_mutex);
    wait_signal.notify_all();
}

void prepare_search() {
    compute_time_budget();
    search_clock.start();
    search_start_us.store(search_clock.elapsed_us());
    nodes = 0;
    reset_search_statistics();
    // Empties the principal variation, clears the killers and zeroes the history.
    reset_search_tables();
    if (!uci_mode.load() && !xboard_mode.load()) print_console_header();
}

int16_t root_search(uint32_t depth, int16_t alpha, int16_t beta) {
    const int d = int(depth);
    const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
    PlyState& root = current_record();
    root.saved_mg = mg_score;
    root.saved_eg = eg_score;

    if (root_move_count == 0) {
        generate_root_moves(in_check);
        if (root_move_count == 0) {
            // Mated or stalemated on the board.
            ++root_stable;
            pv_table[0].length = 0;
            return int16_t(in_check ? ply - MATE_SCORE : 0);
        }
    }

    root_index = 0;
    bool cut = false;
    bool scored = false;  // some root move got a score in this iteration
    uint64_t previous_used = 0;
    unsigned i = 0;
    Move move{};
    if (!stop_requested.load()) {
        for (; i < root_move_count; ++i) {
            root_index = i;
            move = root_moves[i];
            make_move(move);
            update_eval_for_move(move);
            const uint64_t noted = nodes;
            if (uci_mode.load() && search_depth > CURRMOVE_MIN_DEPTH) print_currmove_info();

            int16_t v;
            if (is_repetition()) {
                v = 0;
                pv_table[1].length = 0;
            } else if (i > 0 && root_stable > 1) {
                // A null window first; a fail high is searched again in full.
                v = int16_t(-search(d - 1, int16_t(-alpha - 1), int16_t(-alpha), 0));
                if (stop_requested.load()) {
                    v = -SCORE_INFINITY;
                } else if (v > alpha) {
                    root_stable = 0;
                    show_fail_high(move, v);
                    const int16_t w = int16_t(-search(d - 1, int16_t(-beta), int16_t(-alpha), 0));
                    if (!stop_requested.load()) {
                        v = w;
                    } else {
                        // Stopped: the move keeps its provisional score, but
                        // row 1 may still hold the line of another root
                        // move's subtree, so the move stands alone.
                        pv_table[1].length = 0;
                    }
                }
            } else {
                v = int16_t(-search(d - 1, int16_t(-beta), int16_t(-alpha), 0));
                if (stop_requested.load()) v = -SCORE_INFINITY;
            }

            const uint64_t used = nodes - noted;
            if (v <= alpha) {
                // A move that cost more than the one before it moves up a
                // place for the next iteration.
                if (i > 2 && d > 2 && used > previous_used) {
                    const Move t = root_moves[i];
                    root_moves[i] = root_moves[i - 1];
                    root_moves[i - 1] = t;
                }
                unmake_move(move);
            } else if (v >= beta) {
                unmake_move(move);
                cut = true;
                break;
            } else {
                // A new best move.
                if (i > 0) root_stable = 0;
                update_pv(move);
                unmake_move(move);
                scored = true;
                if (d > int(THINKING_MIN_DEPTH) && (!stop_requested.load() || i > 1))
                    print_thinking(v);
                alpha = v;
                if (i > 0) {
                    const Move best = root_moves[i];
                    for (unsigned k = i; k > 0; --k) root_moves[k] = root_moves[k - 1];
                    root_moves[0] = best;
                }
            }
            previous_used = used;
            if (stop_requested.load()) {
                ++i;
                break;
            }
        }
    }

    ++root_stable;
    // No line for an iteration in which no root move got a score: its alpha
    // is still the window's bound, which no interface could read as a score.
    if (d <= int(THINKING_MIN_DEPTH) && scored) print_thinking(alpha);
    if (cut) {
        on_beta_cutoff(move, d, i);
        return beta;
    }
    return alpha;
}

void search_main() {
    prepare_search();
    uint32_t d = FIRST_ITERATION_DEPTH;
    search_depth = d;
    root_move_count = 0;
    root_stable = 0;
    int16_t score = 0;

    if (!stop_requested.load()) {
        for (;;) {
            const int16_t r = root_search(d, -SCORE_INFINITY, SCORE_INFINITY);
            // An iteration stopped before any root move had a score keeps the
            // previous iteration's score.
            if (!(stop_requested.load() && r == -SCORE_INFINITY)) score = r;
            tSpent = elapsed_since_start();
            if (!infinite_mode.load() && !pondering.load()) {
                const bool budget_spent = tSpent > t2thnk.load() && max_nodes == 0;
                const bool mate_found =
                    (score > MATE_THRESHOLD || score < -MATE_THRESHOLD) && !stop_requested.load();
                const bool single_reply = root_move_count == 1 && d > SINGLE_REPLY_DEPTH;
                if (budget_spent || mate_found || single_reply) break;
            }
            if (max_depth > d) {
                ++d;
                search_depth = d;
                if (d <= MAX_ITERATION_DEPTH && !stop_requested.load()) continue;
            }
            break;
        }
    }

    if (runs_until_told()) wait_until_told();

    if (pondering.load() && tExact.load()) {
        pondering.store(false);
        tExact.store(false);
    }

    if (score < RESIGN_SCORE)
        ++resign_count;
    else
        resign_count = 0;
    if (!infinite_mode.load() && ((score < RESIGN_SCORE && resign_count > RESIGN_COUNT_LIMIT) ||
                                  (!stop_requested.load() && score < -MATE_THRESHOLD)))
        output_line("resign");

    total_time += tSpent;
    total_nodes += nodes;
    search_clock.stop();

    // Analysis outside UCI reports nothing.
    const bool reported = !infinite_mode.load() || uci_mode.load();
    if (reported) play_result_move();
    if (!xboard_mode.load()) infinite_mode.store(false);
    // Hands the position and the tables back to the main thread.
    engine_busy.store(false, std::memory_order_release);
    if (reported) report_search_result();
}
