// Material and piece-square score, kept incrementally in a middlegame and an
// endgame half (White minus Black), and the king-distance table.
#pragma once

#include <cstdint>

#include "position/types.h"

extern int16_t mg_score;
extern int16_t eg_score;

extern const int16_t material_mg[7];
extern const int16_t material_eg[7];
// [type - 1][phase: 0 mg, 1 eg][row][file]; row 7 - rank for White, rank for Black.
extern const int8_t pst[6][2][8][8];
// King moves between two squares, by the absolute difference of their numbers.
extern int8_t king_distance[120];

inline int distance(uint8_t a, uint8_t b) { return king_distance[a > b ? a - b : b - a]; }

void init_evaluation();
void update_eval_for_move(Move move);
void compute_material_pst();
