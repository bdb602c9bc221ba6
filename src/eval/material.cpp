/*
 * Keeps the material and piece-square score in two int16 halves, middlegame and endgame, each
 * White minus Black. update_eval_for_move changes them by the difference one move makes and must
 * run after that move is on the board. compute_material_pst recounts them from the whole board
 * with the same tables, orientation and wrapping, so the two paths give the same sum.
 * init_evaluation zeroes the halves and fills the table that distance reads.
 */
#include "eval/material.h"

#include <algorithm>

#include "position/board.h"
#include "position/zobrist.h"

// Both halves wrap as int16: every update casts its sum back, and the recount and the consistency
// check wrap the same way, so their results agree.
int16_t mg_score = 0;
int16_t eg_score = 0;

// Indexed by type; entry 0 is unused and the king counts 0, so a king adds only its square value.
const int16_t material_mg[7] = {0, 0, 1200, 600, 405, 395, 100};
const int16_t material_eg[7] = {0, 0, 1200, 640, 405, 369, 115};

// Large enough for any absolute difference of two on-board 0x88 squares; the largest is 0x77 -
// 0x00 = 119.
int8_t king_distance[120];

// Square values by [type - 1][phase][row][file]. Row 0 is the rank farthest
// from the man's own side, row 7 its own back rank; every row is symmetric.
const int8_t pst[6][2][8][8] = {
    // king
    {{
         {-30, -40, -40, -50, -50, -40, -40, -30},
         {-30, -40, -40, -50, -50, -40, -40, -30},
         {-30, -40, -40, -50, -50, -40, -40, -30},
         {-30, -40, -40, -50, -50, -40, -40, -30},
         {-20, -30, -30, -40, -40, -30, -30, -20},
         {-10, -20, -20, -20, -20, -20, -20, -10},
         {20, 20, 0, 0, 0, 0, 20, 20},
         {20, 30, 10, 0, 0, 10, 30, 20},
     },
     {
         {-75, -60, -45, -30, -30, -45, -60, -75},
         {-45, -30, -15, 0, 0, -15, -30, -45},
         {-45, -15, 30, 45, 45, 30, -15, -45},
         {-45, -15, 45, 60, 60, 45, -15, -45},
         {-45, -15, 45, 60, 60, 45, -15, -45},
         {-45, -15, 30, 45, 45, 30, -15, -45},
         {-45, -30, -15, 0, 0, -15, -30, -45},
         {-75, -60, -45, -30, -30, -45, -60, -75},
     }},
    // queen
    {{
         {-20, -10, -10, -5, -5, -10, -10, -20},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-20, -10, -10, -5, -5, -10, -10, -20},
     },
     {
         {-20, -10, -10, -5, -5, -10, -10, -20},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-10, 0, 5, 5, 5, 5, 0, -10},
         {-5, 0, 5, 5, 5, 5, 0, -5},
         {-5, 0, 5, 5, 5, 5, 0, -5},
         {-10, 0, 5, 5, 5, 5, 0, -10},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-20, -10, -10, -10, -10, -10, -10, -20},
     }},
    // rook
    {{
         {0, 0, 0, 0, 0, 0, 0, 0},
         {5, 10, 10, 10, 10, 10, 10, 5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {0, 0, 0, 5, 5, 0, 0, 0},
     },
     {
         {0, 0, 0, 0, 0, 0, 0, 0},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {-5, 0, 0, 0, 0, 0, 0, -5},
         {0, 0, 0, 0, 0, 0, 0, 0},
     }},
    // bishop
    {{
         {-20, -10, -10, -10, -10, -10, -10, -20},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-10, 0, 5, 10, 10, 5, 0, -10},
         {-10, 5, 5, 10, 10, 5, 5, -10},
         {-10, 0, 10, 10, 10, 10, 0, -10},
         {-10, 10, 10, 10, 10, 10, 10, -10},
         {-10, 5, 0, 0, 0, 0, 5, -10},
         {-20, -10, -10, -10, -10, -10, -10, -20},
     },
     {
         {-20, -10, -10, -10, -10, -10, -10, -20},
         {-10, 0, 0, 0, 0, 0, 0, -10},
         {-10, 0, 5, 10, 10, 5, 0, -10},
         {-10, 5, 5, 10, 10, 5, 5, -10},
         {-10, 0, 10, 10, 10, 10, 0, -10},
         {-10, 10, 10, 10, 10, 10, 10, -10},
         {-10, 5, 0, 0, 0, 0, 5, -10},
         {-20, -10, -10, -10, -10, -10, -10, -20},
     }},
    // knight
    {{
         {-50, -40, -30, -30, -30, -30, -40, -50},
         {-40, -20, 0, 0, 0, 0, -20, -40},
         {-30, 0, 10, 15, 15, 10, 0, -30},
         {-30, 5, 15, 20, 20, 15, 5, -30},
         {-30, 0, 15, 20, 20, 15, 0, -30},
         {-30, 5, 10, 15, 15, 10, 5, -30},
         {-40, -20, 0, 5, 5, 0, -20, -40},
         {-50, -40, -30, -30, -30, -30, -40, -50},
     },
     {
         {-90, -40, -30, -30, -30, -30, -40, -90},
         {-40, -20, 0, 0, 0, 0, -20, -40},
         {-30, 0, 10, 15, 15, 10, 0, -30},
         {-30, 5, 15, 20, 20, 15, 5, -30},
         {-30, 0, 15, 20, 20, 15, 0, -30},
         {-30, 5, 10, 15, 15, 10, 5, -30},
         {-40, -20, 0, 5, 5, 0, -20, -40},
         {-90, -40, -30, -30, -30, -30, -40, -90},
     }},
    // pawn
    {{
         {0, 0, 0, 0, 0, 0, 0, 0},
         {50, 50, 50, 50, 50, 50, 50, 50},
         {10, 10, 20, 30, 30, 20, 10, 10},
         {5, 5, 10, 25, 25, 10, 5, 5},
         {0, 0, 0, 20, 20, 0, 0, 0},
         {5, -5, -10, 0, 0, -10, -5, 5},
         {5, 10, 10, -20, -20, 10, 10, 5},
         {0, 0, 0, 0, 0, 0, 0, 0},
     },
     {
         {0, 0, 0, 0, 0, 0, 0, 0},
         {50, 50, 50, 50, 50, 50, 50, 50},
         {10, 10, 20, 30, 30, 20, 10, 10},
         {5, 5, 10, 25, 25, 10, 5, 5},
         {0, 0, 0, 20, 20, 0, 0, 0},
         {5, -5, -10, 0, 0, -10, -5, 5},
         {5, 10, 10, -20, -20, 10, 10, 5},
         {0, 0, 0, 0, 0, 0, 0, 0},
     }},
};

// Material plus square value of a type, for both phases.
static inline int16_t full_mg(int t, int row, int file) {
    // t must be 1..6, and row must already be turned to the man's own side, as the pst rows
    // expect.
    return int16_t(material_mg[t] + pst[t - 1][0][row][file]);
}
static inline int16_t full_eg(int t, int row, int file) {
    return int16_t(material_eg[t] + pst[t - 1][1][row][file]);
}

// Reads the position after the move: side_to_move has passed to the other colour, board[to] holds
// the man as it now stands, and the current record gives the origin square and the captured code.
// The change is summed in the mover's favour, then added for White or taken off for Black.
void update_eval_for_move(Move move) {
    const int mover = side_to_move ^ 1;
    const uint8_t to = move.to;
    const uint8_t flags = move.flags;
    const PlyState& rec = current_record();
    const uint8_t from = rec.from;
    // Rows in the mover's orientation.
    const int fr = mover == WHITE ? 7 - rank_of(from) : rank_of(from);
    const int ff = file_of(from);
    const int tr = mover == WHITE ? 7 - rank_of(to) : rank_of(to);
    const int tf = file_of(to);
    // For a promotion this is the new piece's type, so the general step below moves that piece,
    // not a pawn.
    const int t = type_of(board[to]);
    int16_t dmg = 0, deg = 0;

    // Swaps a pawn for the new piece on the origin square, so with the step below the net is
    // full(new, to) - full(pawn, from). White a7-a8=Q in the middlegame: 1200 - 10 - (100 + 50) =
    // 1040 here, then -20 - (-10) = -10 below, 1030 in all.
    if (uint8_t promo = flags & MOVE_PROMO_MASK) {
        int nt = PROMO_TYPE[promo];
        dmg = int16_t(dmg + full_mg(nt, fr, ff) - full_mg(PAWN, fr, ff));
        deg = int16_t(deg + full_eg(nt, fr, ff) - full_eg(PAWN, fr, ff));
    }
    if (flags & MOVE_CAPTURE) {
        // The victim is seen from its own side: row 7 - x of the mover's row x.
        if (flags & MOVE_EN_PASSANT) {
            // The pawn taken en passant stands on the origin rank and the target file, so its row
            // is 7 - fr.
            dmg = int16_t(dmg + full_mg(PAWN, 7 - fr, tf));
            deg = int16_t(deg + full_eg(PAWN, 7 - fr, tf));
        } else {
            int ct = type_of(rec.captured);
            dmg = int16_t(dmg + full_mg(ct, 7 - tr, tf));
            deg = int16_t(deg + full_eg(ct, 7 - tr, tf));
        }
    } else if (flags & MOVE_CASTLE_KING) {
        dmg = int16_t(dmg + pst[ROOK - 1][0][7][5] - pst[ROOK - 1][0][7][7]);
        deg = int16_t(deg + pst[ROOK - 1][1][7][5] - pst[ROOK - 1][1][7][7]);
    } else if (flags & MOVE_CASTLE_QUEEN) {
        dmg = int16_t(dmg + pst[ROOK - 1][0][7][3] - pst[ROOK - 1][0][7][0]);
        deg = int16_t(deg + pst[ROOK - 1][1][7][3] - pst[ROOK - 1][1][7][0]);
    }
    dmg = int16_t(dmg + pst[t - 1][0][tr][tf] - pst[t - 1][0][fr][ff]);
    deg = int16_t(deg + pst[t - 1][1][tr][tf] - pst[t - 1][1][fr][ff]);

    // dmg and deg are in the mover's favour, while the halves are White minus Black.
    if (mover == WHITE) {
        mg_score = int16_t(mg_score + dmg);
        eg_score = int16_t(eg_score + deg);
    } else {
        mg_score = int16_t(mg_score - dmg);
        eg_score = int16_t(eg_score - deg);
    }
}

// The sum is built in locals and stored only once the whole board has been counted.
void compute_material_pst() {
    int16_t mg = 0, eg = 0;
    for (int sq = 0; sq < 137; ++sq) {
        if (!on_board(sq) || board[sq] == EMPTY) continue;
        int t = type_of(board[sq]);
        int c = colour_of(board[sq]);
        int row = c == WHITE ? 7 - rank_of(sq) : rank_of(sq);
        int16_t vm = full_mg(t, row, file_of(sq));
        int16_t ve = full_eg(t, row, file_of(sq));
        if (c == WHITE) {
            mg = int16_t(mg + vm);
            eg = int16_t(eg + ve);
        } else {
            mg = int16_t(mg - vm);
            eg = int16_t(eg - ve);
        }
    }
    mg_score = mg;
    eg_score = eg;
}

void init_evaluation() {
    mg_score = 0;
    eg_score = 0;
    init_hash_and_board();
    for (int i = 0; i < 120; ++i) {
        // A 0x88 difference of rank change dr and file change df is 16*dr + df. With df >= 0 the
        // low bits give df and i >> 4 gives dr; with df < 0 a borrow sets bit 3, lo is 8 + df and
        // hi is dr - 1. Example h1 to g2: 0x16 - 0x07 = 15, bit 3 set, lo 7, hi 0, max(1, 1) = 1.
        int lo = i & 7, hi = i >> 4;
        // Bit 3 set: the difference runs toward a lower file, one rank more.
        king_distance[i] = (i & 8) ? int8_t(std::max(8 - lo, hi + 1)) : int8_t(std::max(lo, hi));
    }
}
