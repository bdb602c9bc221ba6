// Per file and colour, the relative rank of the rearmost and of the most
// advanced own pawn. Indexed [file + 1][colour]; entries 0 and 9 are
// sentinel files without pawns.
#pragma once

#include <cstdint>

#include "position/types.h"

extern int32_t pawn_rear[10][2];   // 7 when the colour has no pawn on the file
extern int32_t pawn_front[10][2];  // 0 when the colour has no pawn on the file

void update_pawn_file(int file);
void update_pawn_files_after_move(uint8_t code, uint8_t from, Move move);
void rebuild_pawn_files();
