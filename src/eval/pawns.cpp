// Pawn structure and passed pawns, scored file by file from the pawn-file
// tables: only the front pawn of each file and a handful of squares are read.
#include "eval/pawns.h"

#include <cstdint>

#include "eval/material.h"
#include "position/board.h"
#include "position/pawn_files.h"

namespace {

// Board rank of a relative rank of the given colour.
inline int absolute_rank(int relative_rank, int colour) {
    return colour == WHITE ? relative_rank : 7 - relative_rank;
}

// Rank bonus of a passed pawn by relative rank (1..6), for the endgame; the
// middlegame gets a third of it.
inline int passer_rank_bonus(int r) { return r <= 3 ? 21 * r - 21 : 61 * r - 158; }

template <int colour>
inline bool passed(int file) {
    constexpr int other = colour ^ 1;
    const int r = pawn_front[file + 1][colour];
    // An enemy pawn's rear rank seen from this side is 7 minus its own.
    return r >= 7 - pawn_rear[file + 1][other] && r >= 7 - pawn_rear[file][other] &&
           r >= 7 - pawn_rear[file + 2][other];
}

}  // namespace

bool pawn_is_passed(int file, int colour) {
    return colour == WHITE ? passed<WHITE>(file) : passed<BLACK>(file);
}

bool passer_unstoppable(int file, int steps, int colour) {
    // From its initial square a pawn needs one move less than its steps.
    int m = steps < 5 ? steps : 5;
    const uint8_t queening = make_square(colour == WHITE ? 7 : 0, file);
    const uint8_t own_king = king_square(colour);
    // The own king in the pawn's path costs the pawn a tempo.
    if (file_of(own_king) == file && distance(own_king, queening) <= m) ++m;
    int d = distance(king_square(colour ^ 1), queening);
    if (colour != side_to_move) --d;  // the defender moves first
    return d > m;
}

template <int colour>
TermPair pawn_terms() {
    constexpr int other = colour ^ 1;
    constexpr int fwd = colour == WHITE ? 16 : -16;
    // Isolated and doubled pawns, by isolated * 2 + doubled.
    static constexpr int8_t structure_mg[4] = {0, -1, -10, -15};
    static constexpr int8_t structure_eg[4] = {0, -4, -10, -55};

    int mg = 0;
    int eg = 0;
    bool left_passed = false;

#pragma GCC unroll 8
    for (int f = 0; f < 8; ++f) {
        const int r = pawn_front[f + 1][colour];
        if (r == 0) continue;  // no pawn of this colour on the file

        const bool doubled = r != pawn_rear[f + 1][colour];
        const bool isolated = pawn_front[f][colour] == 0 && pawn_front[f + 2][colour] == 0;
        const int structure = isolated * 2 + doubled;
        mg += structure_mg[structure];
        eg += structure_eg[structure];

        const uint8_t pawn_sq = make_square(absolute_rank(r, colour), f);
        const uint8_t stop_sq = uint8_t(pawn_sq + fwd);  // relative rank r + 1 <= 7: on the board

        // A pawn behind both neighbours, blocked by an enemy piece, cannot be
        // brought forward. Rook pawns are left out.
        if (f >= 1 && f <= 6 && r < pawn_rear[f][colour] && r < pawn_rear[f + 2][colour]) {
            const uint8_t blocker = board[stop_sq];
            if (blocker != EMPTY && colour_of(blocker) == other && type_of(blocker) != PAWN)
                mg -= 30;
        }

        if (!passed<colour>(f)) {
            left_passed = false;
            continue;
        }

        // Kings near the square in front of the passer.
        const int own_d = distance(king_square(colour), stop_sq);
        if (own_d <= 1)
            eg += 75;
        else if (own_d == 2)
            eg += 15;
        const int enemy_d = distance(king_square(other), stop_sq);
        if (enemy_d <= 1)
            eg -= 75;
        else if (enemy_d == 2)
            eg -= 15;

        // On the seventh the stop square is the promotion square; a man on it
        // holds the pawn.
        int b = passer_rank_bonus(r);
        if (r == 6 && board[stop_sq] != EMPTY) b = 2 * b / 7;
        eg += b;
        mg += b / 3;

        // Connected passers: the previous file's front pawn was passed too.
        if (left_passed) {
            const int r_left = pawn_front[f][colour];
            const int diff = r > r_left ? r - r_left : r_left - r;
            const int top = r > r_left ? r : r_left;
            if (diff <= 1 && top > 4) eg += 28 * top;
        }

        // Only king and pawns left: the square rule decides whether a passer runs.
        const bool enemy_bare = phase_weight_sum[other] == piece_count[other] - 1;
        if (enemy_bare && passer_unstoppable(f, 7 - r, colour)) {
            mg += 120 * r + 350;
            eg += 120 * r + 350;
        }
        left_passed = true;
    }
    return {mg, eg};
}

template TermPair pawn_terms<WHITE>();
template TermPair pawn_terms<BLACK>();

void eval_pawns(int colour) {
    if (colour == WHITE) {
        const TermPair t = pawn_terms<WHITE>();
        mg_score = int16_t(mg_score + t.mg);
        eg_score = int16_t(eg_score + t.eg);
    } else {
        const TermPair t = pawn_terms<BLACK>();
        mg_score = int16_t(mg_score - t.mg);
        eg_score = int16_t(eg_score - t.eg);
    }
}
