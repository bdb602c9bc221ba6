// Static exchange evaluation, played out on the real position and restored.
#pragma once

#include <cstdint>

#include "position/board.h"
#include "position/types.h"

// Piece values of the exchange and of capture ordering (bishop = knight).
extern const int16_t exchange_value[7];

struct Attacker {
    uint8_t slot;  // 0 when nobody attacks
    PieceList* list;
};

int16_t static_exchange(Move move);
int16_t see_swap(uint8_t square, int16_t occupant_value, int16_t balance, uint8_t initiator);
Attacker least_valuable_attacker(uint8_t square);
