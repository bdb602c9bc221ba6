// Fixed geometry of the men and the attack and legality tests built on it.
#pragma once

#include <cstdint>

#include "position/types.h"

// Step tables by piece type (pawns are generated apart), in the order in
// which the moves are generated. Defined here so that the generator can
// unroll its loops over them.
inline constexpr int8_t piece_dirs[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {1, 17, 16, 15, -1, -17, -16, -15},   // king
    {1, 17, 16, 15, -1, -17, -16, -15},   // queen
    {1, 16, -1, -16, 0, 0, 0, 0},         // rook
    {17, 15, -17, -15, 0, 0, 0, 0},       // bishop
    {18, 33, 31, 14, -18, -33, -31, -14}  // knight
};
inline constexpr uint8_t piece_dir_count[8] = {0, 8, 8, 4, 4, 8, 0, 0};
inline constexpr uint8_t is_slider[8] = {0, 0, 1, 1, 1, 0, 0, 0};

// Tables indexed by (target - origin) + DELTA_BIAS.
extern uint8_t attack_mask[240];  // bit (1 << type) when that type covers the difference
extern int8_t ray_step[240];      // unit step of a slider along the difference
extern uint8_t ray_length[240];   // number of such steps

void init_attack_tables();
bool path_clear(uint8_t a, uint8_t b);
bool square_attacked(uint8_t square, int by_colour);
// square_attacked for a caller that knows the attacking colour at compile time.
template <int by_colour>
bool square_attacked_by(uint8_t square);
bool king_line_safe(uint8_t vacated, uint8_t king_square, int kind);
bool move_was_legal(Move move, bool was_in_check);
// move_was_legal for a caller that knows the colour of the mover at compile
// time (side_to_move is then the other colour).
template <int mover>
bool move_was_legal_as(Move move, bool was_in_check);
