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
template <int c>
inline int pst_mg(int t, uint8_t q) {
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

namespace {

template <int side>
void score_moves_as(Move* list, int count, const Move* hash_move) {
    const Move hash = hash_move ? *hash_move : Move{0, 0, NO_MOVE_FLAGS, 0};
    const PieceList& own = piece_list[side];
    const Move killer0 = killers[ply][0];
    const Move killer1 = killers[ply][1];
    const Move pv_move = pv_table[ply].moves[0];
    uint32_t high = 0;
    uint32_t low = 0xffffffffu;
    // The moves rated by their square values, with their history counters,
    // for the second pass.
    uint8_t quiet_index[MAX_MOVES];
    uint32_t quiet_history[MAX_MOVES];
    int quiet_count = 0;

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
            if (h > high) high = h;
            if (h < low) low = h;
            const int gain = (pst_mg<side>(t, m.to) - pst_mg<side>(t, from)) / 2;
            m.order = uint8_t(ORDER_QUIET_BASE + gain);
            if (!(m.flags & MOVE_CAPTURE)) {  // en passant keeps its rating
                quiet_index[quiet_count] = uint8_t(i);
                quiet_history[quiet_count] = h;
                ++quiet_count;
            }
        }
    }
    history_max = high;
    history_min = low;

    // Quiet moves with a history worth speaking of are re-rated into
    // 128..191 by where their counter lies between the smallest and the
    // largest counter of the list. The product wraps in 32 bits; the divisor
    // is taken in 64 bits because it reaches 2^32 when the counters span
    // the whole unsigned range. The moves this applies to (order at most
    // ORDER_HISTORY_LIMIT, no capture) are exactly the ones rated by their
    // square values above, en passant excepted: hash, killer and pv moves
    // and promotions all rate higher, and captures are left alone.
    if (high <= 3) return;  // no counter is worth speaking of
    const uint64_t span = uint64_t(high) + 1 - low;
    for (int k = 0; k < quiet_count; ++k) {
        const uint32_t h = quiet_history[k];
        if (h <= 3) continue;
        const uint32_t scaled = (h - low) * 64u;
        list[quiet_index[k]].order = uint8_t(128 + scaled / span);
    }
}

}  // namespace

void score_moves(Move* list, int count, const Move* hash_move) {
    history_max = 0;
    history_min = 0xffffffffu;
    if (count <= 0) return;
    if (side_to_move == WHITE)
        score_moves_as<WHITE>(list, count, hash_move);
    else
        score_moves_as<BLACK>(list, count, hash_move);
}
