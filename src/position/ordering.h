// Ordering bytes for the move picker.
#pragma once

#include <cstdint>

#include "position/types.h"

constexpr uint8_t ORDER_HASH_MOVE = 255;
constexpr uint8_t ORDER_PV_MOVE = 200;
constexpr uint8_t ORDER_KILLER_1 = 199;
constexpr uint8_t ORDER_KILLER_2 = 198;
constexpr uint8_t ORDER_HISTORY_LIMIT = 197;
constexpr uint8_t ORDER_QUIET_BASE = 96;

extern const int16_t PROMOTION_ORDER_BONUS[5];

// Largest and smallest history counter seen by the last score_moves call.
extern uint32_t history_max;
extern uint32_t history_min;

void score_captures(Move* list, int count);
void score_moves(Move* list, int count, const Move* hash_move);
