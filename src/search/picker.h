// The move picker: one move at a time, a verified hash move first, then the
// best-rated move left; and the sorted list of legal root moves.
#pragma once

#include <cstdint>

#include "position/types.h"
#include "search/tt.h"

constexpr unsigned UNGENERATED_COUNT = 999;
constexpr int PICK_ALL_MOVES = 0;
constexpr int PICK_CAPTURES = 1;

Move pick_next_move(Move* list, unsigned i, unsigned* count, bool* have_hash_move, HashEntry entry,
                    int side, int mode);
bool verify_hash_move(Move* move, bool side);
void generate_root_moves(bool in_check);

// Whether move is a legal move of side_to_move here: one the generator
// produces in this position that leaves the mover's king safe. For moves
// from a stored line, which may name piece slots of another position.
// Not for the search's hot paths: it generates the whole list.
bool is_legal_move(Move move);
