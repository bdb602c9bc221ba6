#include "position/ordering.h"

#include "eval/material.h"
#include "position/board.h"
#include "position/see.h"
#include "search/tables.h"

// Added to the value won by a promotion, by promotion code.
const int16_t PROMOTION_ORDER_BONUS[5] = {0, 1200, 400, 600, 400};

uint32_t history_max = 0;
uint32_t history_min = 0xffffffffu;

namespace {

// Rates a capture or promotion from the value of the capturer (a) and the
// value won (v, promotion bonus included). Winning or even trades land in
// 200..241, losing ones below 64.
uint8_t capture_order(int v, int a, bool king_captures) {
    if (v >= a) return uint8_t((v - a / 16) / 32 - 56);  // 200 + (v - a/16)/32, modulo 256
    if (king_captures) return uint8_t(v / 10);
    return uint8_t((a - v) / 2);
}

// Middlegame square value of a man of type t and colour c on square q.
int pst_mg(int t, int c, uint8_t q) {
    const int row = c == WHITE ? 7 - rank_of(q) : rank_of(q);
    return pst[t - 1][0][row][file_of(q)];
}

int mover_type(const PieceList& list, const Move& m) { return type_of(board[list.square[m.slot]]); }

}  // namespace

void score_captures(Move* list, int count) {
    const PieceList& own = piece_list[side_to_move];
    for (int i = 0; i < count; ++i) {
        Move& m = list[i];
        int v = (m.flags & MOVE_CAPTURE) ? exchange_value[type_of(board[m.to])] : 0;
        if (v > exchange_value[QUEEN]) {
            // A king can be taken: the previous move was illegal, and this
            // capture refutes it. Nothing after it needs a rating.
            m.order = ORDER_HASH_MOVE;
            return;
        }
        const int t = mover_type(own, m);
        const int a = exchange_value[t];
        v += PROMOTION_ORDER_BONUS[m.flags & MOVE_PROMO_MASK];
        m.order = capture_order(v, a, t == KING);
    }
}

void score_moves(Move* list, int count, const Move* hash_move) {
    history_max = 0;
    history_min = 0xffffffffu;
    const Move hash = hash_move ? *hash_move : Move{0, 0, NO_MOVE_FLAGS, 0};
    if (count <= 0) return;

    const int side = side_to_move;
    const PieceList& own = piece_list[side];
    const Move killer0 = killers[ply][0];
    const Move killer1 = killers[ply][1];
    const Move pv_move = pv_table[ply].moves[0];

    for (int i = 0; i < count; ++i) {
        Move& m = list[i];
        if (same_move(m, hash)) {
            m.order = ORDER_HASH_MOVE;
            continue;
        }
        const uint8_t from = own.square[m.slot];
        const int t = type_of(board[from]);
        const int promo = m.flags & MOVE_PROMO_MASK;

        if (board[m.to] != EMPTY || promo != 0) {
            int a = exchange_value[t];
            int v = 0;
            if (m.flags & MOVE_CAPTURE) {
                v = exchange_value[type_of(board[m.to])];
                if (v != 0) {
                    // Taking a cheaper man: let the exchange decide whether
                    // it wins anything.
                    if (v < a) {
                        const int s = static_exchange(m);
                        if (s > 0) {
                            v = s;
                            a = 0;
                        }
                    }
                    // A king can be taken, or the king takes a defended man:
                    // both come from an illegal move, so rate them last.
                    if (v > exchange_value[QUEEN]) {
                        m.order = 0;
                        continue;
                    }
                }
            }
            v += PROMOTION_ORDER_BONUS[promo];
            m.order = capture_order(v, a, t == KING);
            continue;
        }

        // Quiet moves, castling and en-passant captures.
        if (same_move(m, killer0)) {
            m.order = ORDER_KILLER_1;
        } else if (same_move(m, killer1)) {
            m.order = ORDER_KILLER_2;
        } else if (same_move(m, pv_move)) {
            m.order = ORDER_PV_MOVE;
        } else {
            const uint32_t h = history[side][t - 1][m.to];
            if (h > history_max) history_max = h;
            if (h < history_min) history_min = h;
            const int gain = (pst_mg(t, side, m.to) - pst_mg(t, side, from)) / 2;
            m.order = uint8_t(ORDER_QUIET_BASE + gain);
        }
    }

    // Quiet moves with a history worth speaking of are re-rated into
    // 128..191 by where their counter lies between the smallest and the
    // largest counter of the list. The product wraps in 32 bits; the divisor
    // is taken in 64 bits because it reaches 2^32 when the counters span
    // the whole unsigned range.
    const uint64_t span = uint64_t(history_max) + 1 - history_min;
    for (int i = 0; i < count; ++i) {
        Move& m = list[i];
        if (m.order > ORDER_HISTORY_LIMIT || (m.flags & MOVE_CAPTURE)) continue;
        const uint32_t h = history[side][mover_type(own, m) - 1][m.to];
        if (h <= 3) continue;
        const uint32_t scaled = (h - history_min) * 64u;
        m.order = uint8_t(128 + scaled / span);
    }
}
