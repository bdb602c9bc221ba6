// Game-level state.
#pragma once

#include <cstdint>

// Game half-moves played since the last new game or FEN set-up.
extern int32_t game_ply;
