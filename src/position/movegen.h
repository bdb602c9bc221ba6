// Pseudo-legal move generation in the engine's fixed order.
#pragma once

#include <cstdint>

#include "position/board.h"
#include "position/types.h"

// generate_moves modes: what fills the ordering bytes at the end.
constexpr int GEN_NO_ORDER = 0;
constexpr int GEN_ORDER_CAPTURES = 1;
constexpr int GEN_ORDER_ALL = 2;

int generate_moves(Move* list, int mode, const Move* hash_move);
// generate_moves in mode GEN_NO_ORDER for a caller that knows the side to
// move at compile time.
template <int side>
int generate_moves_as(Move* list);
int gen_captures(Move* list);
void gen_castling(Move* list, int* count);
void gen_pawn_moves(Move* list, int* count, uint8_t slot, const PieceList& own);
void gen_pawn_captures(Move* list, int* count, uint8_t slot, const PieceList& own);
