#include "search/quiesce.h"

#include "eval/evaluate.h"
#include "eval/material.h"
#include "position/board.h"
#include "position/make_move.h"
#include "position/see.h"
#include "protocol/control.h"
#include "search/node_check.h"
#include "search/picker.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tables.h"
#include "search/timeman.h"
#include "search/tt.h"

// Captures, queen promotions and en-passant captures at the horizon, from
// a stand pat on the static score. Moves are made without a legality test:
// an illegal one is refuted below it by the capture of the king.
int16_t quiesce(int16_t alpha, int16_t beta) {
    CHECK_NODE_POSITION("quiesce");

    if (ply > MAX_SEARCH_PLY) return 0;

    ++nodes;
    ++q_nodes;
    if ((nodes & TIME_CHECK_MASK) == TIME_CHECK_MASK) check_time();

    pv_table[ply].length = 0;
    PlyState& rec = current_record();
    rec.saved_mg = mg_score;
    rec.saved_eg = eg_score;

    // Stand pat: the evaluation answers for the side that has just moved.
    const int16_t s = int16_t(-evaluate());
    if (s >= beta) return beta;
    if (s > alpha) alpha = s;

    if (stop_requested.load(std::memory_order_relaxed)) return alpha;

    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    bool have_hash_move = false;  // no hash move is ever offered here
    const HashEntry no_entry{};
    unsigned searched = 0;
    const bool delta_phase = phase_weight_sum[BLACK] + phase_weight_sum[WHITE] > DELTA_MIN_PHASE;

    for (unsigned i = 0;; ++i) {
        const Move move =
            pick_next_move(list, i, &count, &have_hash_move, no_entry, side_to_move, PICK_CAPTURES);
        if (i >= count) break;

        const uint8_t victim = board[move.to];
        bool skip = false;
        // Exchange test for the low-rated captures (a cheaper victim, or the
        // king as the capturer).
        if (move.order <= SEE_TEST_KEY && static_exchange(move) < 0) skip = true;

        // Delta test: even the victim's value cannot lift the score near
        // alpha. Never for the capture of a king, which refutes the move
        // that led here.
        if (!skip && delta_phase && type_of(victim) != KING) {
            const int m = side_to_move == WHITE ? mg_score : int16_t(-mg_score);
            const int w = phase_weight[type_of(victim)];
            if (m + 100 * w < alpha - DELTA_MARGIN) skip = true;
        }

        if (!skip) {
            make_move(move);
            if (type_of(current_record().captured) == KING) {
                unmake_move(move);
                return MATE_SCORE;
            }
            update_eval_for_move(move);
            const int16_t v = int16_t(-quiesce(int16_t(-beta), int16_t(-alpha)));
            if (v >= beta) {
                unmake_move(move);
                ++q_cuts;
                if (searched <= 4) ++q_cuts_at[searched];
                return beta;
            }
            if (v > alpha) {
                update_pv(move);
                alpha = v;
            }
            unmake_move(move);
            ++searched;
        }

        if (i + 1 >= count || stop_requested.load(std::memory_order_relaxed)) break;
    }
    return alpha;
}
