#include "search/search.h"

#include "eval/material.h"
#include "eval/pawns.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/draw.h"
#include "position/make_move.h"
#include "position/zobrist.h"
#include "protocol/control.h"
#include "search/node_check.h"
#include "search/picker.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/tables.h"
#include "search/timeman.h"
#include "search/tt.h"

// Fail-hard alpha-beta in principal-variation form. Scores are int16 from
// the side to move's view.
int16_t search(int depth, int16_t alpha, int16_t beta, int reduced) {
    CHECK_NODE_POSITION("search");

    // Too deep, or drawn by material, the fifty-move rule or repetition.
    if (ply > MAX_SEARCH_PLY || is_draw()) {
        pv_table[ply].length = 0;
        return 0;
    }

    // In check: give back the caller's reduction and extend by one ply.
    const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
    if (in_check) depth += reduced + 1;

    // No mate found from here can change the window's outcome.
    if (MATE_SCORE - ply <= alpha) return alpha;
    if (beta <= ply - MATE_SCORE) return beta;

    // Static futility at the last two plies.
    if ((depth == 0 || depth == 1) && !in_check && beta <= MATE_THRESHOLD - 1 &&
        static_futility(depth, beta))
        return beta;

    bool have_hash_move = false;
    if (depth <= 0) return quiesce(alpha, beta);

    HashEntry entry{};
    if (tt_probe(depth, &alpha, beta, &entry, &have_hash_move)) return int16_t(-alpha);

    ++nodes;
    if ((nodes & TIME_CHECK_MASK) == TIME_CHECK_MASK) check_time();

    // Null move at null-window nodes.
    if (beta - alpha == 1 && null_move_search(depth, beta, in_check, reduced)) return beta;

    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    PlyState& rec = current_record();
    rec.saved_mg = mg_score;
    rec.saved_eg = eg_score;

    const int16_t alpha0 = alpha;
    unsigned searched = 0;
    bool cutoff = false;
    Move move{0, 0, NO_MOVE_FLAGS, 0};

    // Told to stop before the loop: keep a mate bound, else fall through to
    // the no-move result.
    if (stop_requested.load(std::memory_order_relaxed)) {
        if (alpha > MATE_THRESHOLD) return alpha;
    } else {
        for (unsigned i = 0;; ++i) {
            move = pick_next_move(list, i, &count, &have_hash_move, entry, side_to_move,
                                  PICK_ALL_MOVES);
            if (i >= count) break;

            make_move(move);
            if (!move_was_legal(move, in_check)) {
                unmake_move(move);
            } else {
                update_eval_for_move(move);

                // Late quiet moves are reduced by one ply, unless the moved
                // pawn is now passed.
                int r = 0;
                if (depth > 2 && move.flags == 0 && !in_check && searched >= LMR_MIN_SEARCHED &&
                    !(type_of(board[move.to]) == PAWN &&
                      pawn_is_passed(file_of(move.to), side_to_move ^ 1)))
                    r = 1;

                int16_t v;
                if (searched == 0) {
                    v = int16_t(-search(depth - 1, int16_t(-beta), int16_t(-alpha), 0));
                } else if (beta - alpha > 1) {
                    v = int16_t(-search(depth - 1 - r, int16_t(-alpha - 1), int16_t(-alpha), r));
                    if (v > alpha)
                        v = int16_t(-search(depth - 1, int16_t(-beta), int16_t(-alpha), 0));
                } else {
                    v = int16_t(-search(depth - 1 - r, int16_t(-beta), int16_t(-alpha), r));
                    if (r == 1 && v > alpha)
                        v = int16_t(-search(depth - 1, int16_t(-beta), int16_t(-alpha), 0));
                }
                ++searched;

                if (v >= beta) {
                    unmake_move(move);
                    cutoff = true;
                    break;
                }
                if (v > alpha) {
                    alpha = v;
                    update_pv(move);
                }
                unmake_move(move);
            }
            if (i + 1 >= count || stop_requested.load(std::memory_order_relaxed)) break;
        }

        // Nothing legal was searched below a mate bound: keep the bound.
        if (searched == 0 && alpha0 > MATE_THRESHOLD) return alpha;
    }

    // No legal move (or stopped before the loop): mated or stalemate.
    if (searched == 0) {
        pv_table[ply].length = 0;
        return in_check ? int16_t(ply - MATE_SCORE) : int16_t(0);
    }

    // The move to store: the cutting move, else the list's first entry; when
    // a stop ended the node right after its hash move, no list exists and
    // the hash move is that first move.
    const Move first = count == UNGENERATED_COUNT ? move : list[0];
    tt_store(depth, alpha0, alpha, beta, searched, cutoff, cutoff ? move : first);

    if (cutoff) {
        if (have_hash_move && searched == 1) ++hash_move_cuts;
        on_beta_cutoff(move, depth, searched - 1);
        return beta;
    }
    return alpha;
}

bool null_move_search(int depth, int16_t beta, bool in_check, int reduced) {
    // Not in check, not near the horizon, and only with a queen, a rook or
    // two minor pieces besides king and pawns (zugzwang).
    if (in_check || depth <= 2 || phase_weight_sum[side_to_move] - piece_count[side_to_move] <= 2)
        return false;
    ++null_probes;

    // Never two null moves in a row.
    if (ply_record(ply - 1).to == 0xff) return false;

    PlyState& rec = current_record();
    const uint8_t saved_ep = rec.ep_file;
    const uint8_t saved_to = rec.to;
    const uint16_t saved_clock = halfmove_clock;
    // Draw and repetition tests below the null move count from it.
    halfmove_clock = 0;

    make_null_move();
    // The complemented key still holds the old en-passant key.
    if (saved_ep != 0) hash_key = compute_hash_key();

    int R = depth >= 7 ? NULL_MOVE_REDUCTION + 1 : NULL_MOVE_REDUCTION;
    if (reduced > 0 && depth - R <= 1) R -= 1;

    const int16_t v = int16_t(-search(depth - 1 - R, int16_t(-beta), int16_t(1 - beta), 0));

    unmake_null_move();
    halfmove_clock = saved_clock;
    rec.to = saved_to;
    rec.ep_file = saved_ep;
    if (saved_ep != 0) hash_key = compute_hash_key();

    if (v >= beta) {
        ++null_cuts;
        return true;
    }
    return false;
}

bool static_futility(int depth, int16_t beta) {
    // Not after a capture (the material may be about to swing back) and not
    // in answer to a null move.
    if (current_record().captured != 0 || ply_record(ply - 1).to == 0xff) return false;
    ++futility_probes;

    const int16_t t =
        int16_t(beta + (depth == 0 ? FUTILITY_MARGIN_DEPTH0 : FUTILITY_MARGIN_DEPTH1));
    int16_t mg = mg_score;
    int16_t eg = eg_score;
    if (side_to_move == BLACK) {
        mg = int16_t(-mg);
        eg = int16_t(-eg);
    }
    if (t < mg && t < eg) {
        ++futility_hits;
        return true;
    }
    return false;
}
