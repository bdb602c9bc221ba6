/*
 * Keeps, for each file and colour, the relative ranks of the rearmost and the most advanced pawn.
 * update_pawn_file rescans one file for the colour in side_to_move. update_pawn_files_after_move
 * picks the files a move touched and refreshes them, switching side_to_move briefly for an
 * opponent's captured pawn. rebuild_pawn_files recomputes files 0 to 7 from the board and leaves
 * the sentinel entries alone.
 */
#include "position/pawn_files.h"

#include "position/board.h"

int32_t pawn_rear[10][2];
int32_t pawn_front[10][2];

// Square of relative rank r on a file, seen from colour c.
static inline int relative_square(int file, int r, int c) {
    // For black, relative rank 1 is board rank 6, so each side counts ranks from its own back
    // edge.
    return make_square(c == WHITE ? r : 7 - r, file);
}

void update_pawn_file(int file) {
    int c = side_to_move;
    uint8_t pawn = make_code(PAWN, c);
    int rear = 7;
    // Only ranks 1 to 6 are scanned; finding no pawn leaves rear 7 and front 0.
    for (int r = 1; r <= 6; ++r) {
        if (board[relative_square(file, r, c)] == pawn) {
            rear = r;
            break;
        }
    }
    int front = 0;
    for (int r = 6; r >= 1; --r) {
        if (board[relative_square(file, r, c)] == pawn) {
            front = r;
            break;
        }
    }
    pawn_rear[file + 1][c] = rear;
    pawn_front[file + 1][c] = front;
}

void update_pawn_files_after_move(uint8_t code, uint8_t from, Move move) {
    if (type_of(code) == PAWN) {
        update_pawn_file(file_of(move.to));
        // A capture or promotion took the pawn off its file or off the pawn ranks.
        if (move.flags != 0) update_pawn_file(file_of(from));
    } else if (move.flags & MOVE_PROMO_MASK) {
        update_pawn_file(file_of(move.to));
        update_pawn_file(file_of(from));
    }
    // The captured pawn always stood on the target's file, en passant included.
    if (type_of(current_record().captured) == PAWN || (move.flags & MOVE_EN_PASSANT)) {
        // update_pawn_file takes its colour from side_to_move, so this toggle makes it refresh the
        // opponent's file and then restores the mover.
        side_to_move ^= 1;
        update_pawn_file(file_of(move.to));
        side_to_move ^= 1;
    }
}

void rebuild_pawn_files() {
    for (int f = 0; f < 8; ++f) {
        for (int c = 0; c < 2; ++c) {
            pawn_rear[f + 1][c] = 7;
            pawn_front[f + 1][c] = 0;
        }
        int lowest_white = -1, highest_white = -1, lowest_black = -1, highest_black = -1;
        for (int r = 1; r <= 6; ++r) {
            uint8_t code = board[make_square(r, f)];
            if (code == make_code(PAWN, WHITE)) {
                if (lowest_white < 0) lowest_white = r;
                highest_white = r;
            } else if (code == make_code(PAWN, BLACK)) {
                if (lowest_black < 0) lowest_black = r;
                highest_black = r;
            }
        }
        if (lowest_white >= 0) {
            pawn_rear[f + 1][WHITE] = lowest_white;
            pawn_front[f + 1][WHITE] = highest_white;
        }
        if (lowest_black >= 0) {
            // Black's relative rank is 7 minus the board rank, so its highest board rank is its
            // rearmost pawn: black pawns on rank indices 6 and 4 give rear 1 and front 3.
            pawn_rear[f + 1][BLACK] = 7 - highest_black;
            pawn_front[f + 1][BLACK] = 7 - lowest_black;
        }
    }
}
