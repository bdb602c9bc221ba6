#include "search/picker.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/ordering.h"
#include "search/driver.h"
#include "search/tables.h"

namespace {

// The index of the first entry with the highest order byte among list[i] to
// list[n - 1] (i < n). This scan is the picker's inner loop: an all-node
// picks every move and so scans its list once per move.
unsigned first_best_index(const Move* list, unsigned i, unsigned n) {
#if defined(__SSE2__)
    if (n - i >= 4) {
        // Four moves per 16 bytes, the order byte in byte 3 of each lane.
        // Pass 1: the highest byte, with a byte-wise maximum over the rest
        // of the list; the last block is read overlapping the one before
        // it, so nothing past the count is read. Pass 2: the first entry
        // holding that byte.
        const unsigned last = n - 4;
        __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + i));
        for (unsigned k = i + 4; k < last; k += 4)
            top = _mm_max_epu8(top, _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + k)));
        top = _mm_max_epu8(top, _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + last)));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 8));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 4));
        const __m128i want = _mm_set1_epi8(char(uint32_t(_mm_cvtsi128_si32(top)) >> 24));
        for (unsigned k = i;; k += 4) {
            if (k > last) k = last;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + k));
            const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))) & 0x8888u;
            if (hits != 0) return k + unsigned(__builtin_ctz(hits)) / 4;
        }
    }
#endif
    unsigned best = i;
    uint8_t top_order = list[i].order;
    for (unsigned k = i + 1; k < n; ++k)
        if (list[k].order > top_order) {
            best = k;
            top_order = list[k].order;
        }
    return best;
}

}  // namespace

Move pick_next_move(Move* list, unsigned i, unsigned* count, bool* have_hash_move, HashEntry entry,
                    int side, int mode) {
    if (i == 0) {
        if (*have_hash_move) {
            // The hash move is searched before anything is generated, so a
            // node that it cuts off generates nothing.
            Move m = entry.move;
            if (verify_hash_move(&m, side != 0)) {
                m.order = ORDER_HASH_MOVE;
                return m;
            }
            *have_hash_move = false;
        }
        if (mode == PICK_CAPTURES) {
            // gen_captures rates its list with score_captures as it ends; a
            // second rating would only write the same bytes again.
            *count = unsigned(gen_captures(list));
        } else {
            *count = unsigned(generate_moves(list, GEN_ORDER_ALL, nullptr));
        }
    } else if (i == 1 && *have_hash_move) {
        // The hash move came first without a list; generate now with it
        // rated 255 and park it at index 0, where it is never picked again.
        *count = unsigned(generate_moves(list, GEN_ORDER_ALL, &entry.move));
        // With a count of 1 the hash move was the only move and the loop ends.
        if (*count > 1)
            for (unsigned k = 1; k < *count; ++k)
                if (list[k].order == ORDER_HASH_MOVE) {
                    const Move t = list[0];
                    list[0] = list[k];
                    list[k] = t;
                    break;
                }
    }

    const unsigned n = *count;
    if (i >= n) return Move{0, 0, NO_MOVE_FLAGS, 0};
    const unsigned best = first_best_index(list, i, n);
    const Move m = list[best];
    list[best] = list[i];
    list[i] = m;
    return m;
}

bool verify_hash_move(Move* move, bool side_is_white) {
    Move& m = *move;
    if (m.flags == NO_MOVE_FLAGS) return false;
    const int side = side_is_white ? WHITE : BLACK;
    const PieceList& own = piece_list[side];
    uint8_t n = own.head();
    while (n != 0 && n != m.slot) n = own.next[n];
    if (n == 0 || m.slot == 0) return false;
    const uint8_t from = own.square[m.slot];
    const uint8_t to = m.to;
    if (!on_board(to) || to == from) return false;
    const uint8_t code = board[from];
    if (code == EMPTY || colour_of(code) != side) return false;
    const int type = type_of(code);
    const uint8_t target = board[to];
    const int df = file_of(to) - file_of(from);
    const int dr = rank_of(to) - rank_of(from);
    const int adf = df < 0 ? -df : df;
    const int adr = dr < 0 ? -dr : dr;

    if (type != PAWN) {
        if (target != EMPTY && colour_of(target) == side) return false;
        const bool takes = target != EMPTY;
        if (takes != ((m.flags & MOVE_CAPTURE) != 0)) return false;
        if (m.flags & MOVE_PROMO_MASK) return false;
        switch (type) {
            case QUEEN:
            case ROOK:
            case BISHOP:
                if (!(attack_mask[to - from + DELTA_BIAS] & (1 << type))) return false;
                if (!path_clear(from, to)) return false;
                m.flags &= MOVE_CAPTURE;
                return true;
            case KNIGHT:
                if (!((adf == 1 && adr == 2) || (adf == 2 && adr == 1))) return false;
                m.flags &= MOVE_CAPTURE;
                return true;
            default: {  // king
                const uint8_t castle = m.flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN);
                if (castle == 0) return adf <= 1 && adr <= 1 && !(m.flags & MOVE_EN_PASSANT);
                if (m.flags != MOVE_CASTLE_KING && m.flags != MOVE_CASTLE_QUEEN) return false;
                // Exactly what gen_castling would produce now.
                Move castles[2];
                int k = 0;
                gen_castling(castles, &k);
                for (int j = 0; j < k; ++j)
                    if (same_move(castles[j], m)) return true;
                return false;
            }
        }
    }

    // A pawn. Ranks 0..7 here; forward is up for White.
    if (m.flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN)) return false;
    const int fwd = side == WHITE ? 1 : -1;
    const int last_rank = side == WHITE ? 7 : 0;
    const uint8_t promo = m.flags & MOVE_PROMO_MASK;
    if (rank_of(to) == last_rank) {
        if (promo < 1 || promo > 4) return false;
    } else if (promo != 0) {
        return false;
    }
    if (m.flags & MOVE_EN_PASSANT) {
        if (!(m.flags & MOVE_CAPTURE)) return false;
        const int ep = current_record().ep_file;
        const int ep_rank = side == WHITE ? 4 : 3;
        return ep != 0 && target == EMPTY && dr == fwd && file_of(to) == ep - 1 && adf == 1 &&
               rank_of(from) == ep_rank;
    }
    if (m.flags & MOVE_CAPTURE)
        return dr == fwd && adf == 1 && target != EMPTY && colour_of(target) != side;
    if (df != 0 || target != EMPTY) return false;
    if (dr == fwd) return true;
    const int start_rank = side == WHITE ? 1 : 6;
    return dr == 2 * fwd && rank_of(from) == start_rank && board[from + 16 * fwd] == EMPTY;
}

void generate_root_moves(bool in_check) {
    PlyState& rec = current_record();
    rec.saved_mg = mg_score;
    rec.saved_eg = eg_score;

    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    bool have_hash_move = false;
    const HashEntry none{};
    for (unsigned i = 0; i < count; ++i)
        pick_next_move(list, i, &count, &have_hash_move, none, side_to_move, PICK_ALL_MOVES);

    for (unsigned i = 0; i < count; ++i) {
        make_move(list[i]);
        if (move_was_legal(list[i], in_check)) root_moves[root_move_count++] = list[i];
        unmake_move(list[i]);
    }
    pv_table[0].moves[0] = root_moves[0];
}

bool is_legal_move(Move move) {
    Move list[MAX_MOVES];
    const int count = generate_moves(list, GEN_NO_ORDER, nullptr);
    for (int i = 0; i < count; ++i) {
        if (!same_move(list[i], move)) continue;
        const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
        // Taking the move back restores the score halves from this record.
        PlyState& rec = current_record();
        rec.saved_mg = mg_score;
        rec.saved_eg = eg_score;
        make_move(list[i]);
        const bool legal = move_was_legal(list[i], in_check);
        unmake_move(list[i]);
        return legal;
    }
    return false;
}
