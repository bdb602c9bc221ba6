// Zobrist keys of the position.
#pragma once

#include <cstdint>

#include "position/types.h"

constexpr uint32_t KEY_SEED = 5489;

extern uint64_t piece_keys[12][8][8];  // [code - 2][file][rank]
extern uint64_t ep_keys[9];            // by en-passant file + 1; entry 0 is 0
extern uint64_t castle_keys[16];       // by rights nibble; entry 0 is 0

void init_zobrist_keys();
void init_hash_and_board();
uint64_t compute_hash_key();
void update_hash_key(Move move, uint8_t from, bool flag);
