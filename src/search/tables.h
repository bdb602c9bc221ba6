// What the search learns from node to node: the principal-variation table,
// two killer moves per ply and the history counters.
#pragma once

#include <cstdint>

#include "position/types.h"

struct PvRow {
    uint8_t length;
    Move moves[MAX_PLY];
};

extern PvRow pv_table[MAX_PLY];
extern Move killers[MAX_PLY][2];
extern uint32_t history[2][6][128];  // [side][type - 1][target square]

void update_pv(Move move);
void on_beta_cutoff(Move move, int depth, unsigned index);
// The reset at the start of every search.
void reset_search_tables();
