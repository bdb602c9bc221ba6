#include "search/game.h"

int32_t game_ply = 0;
