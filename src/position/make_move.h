// Making and taking back moves, the null move included, and the key history
// that taking back and the repetition test read.
#pragma once

#include <cstdint>

#include "position/types.h"

constexpr int KEY_HISTORY_BASE = 100;

// Slot 100 + p holds the key of the position before the move that led to
// ply p; slots 0..100 hold the game positions before the root.
extern uint64_t key_history[200];

// Per ply, the pawn-file entries (pawn_files.h) that make_move rescanned
// for a pawn capture, a promotion or the capture of a pawn:
// rear and front of the mover's target file, of its origin file and of the
// opponent's target file, as they stood before the move.
extern int8_t pawn_file_undo[MAX_PLY + PRE_ROOT_PLIES][6];

void make_move(Move move);
void unmake_move(Move move);

// make_move and unmake_move for a caller that knows the colour of the mover
// at compile time: `mover` is side_to_move before make_move_as and the side
// that made the move taken back by unmake_move_as.
template <int mover>
void make_move_as(Move move);
template <int mover>
void unmake_move_as(Move move);
void make_null_move();
void unmake_null_move();

// Steps of make_move and unmake_move, exposed for tests.
int update_castling_for_move(Move move, uint8_t from);
int pawn_move_special(Move move, uint8_t from);
void undo_castling_rook(Move move);
