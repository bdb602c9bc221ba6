// The full static evaluation: king safety, trapped rooks, special endgames,
// bishop pair and the blend by game phase.
#pragma once

#include <cstdint>

constexpr int PHASE_DIVISOR = 80;
constexpr int BISHOP_PAIR_BONUS = 50;
constexpr int TRAPPED_ROOK_PENALTY = 250;
constexpr int PAWN_VS_MINOR_EG_BONUS = 433;

// Score from the view of the side that has just moved (the side not to move).
int evaluate();
void eval_king_safety(int colour);
int king_shelter_class(int colour);
void eval_trapped_rooks(int colour);
int count_piece_pair(uint8_t code);
