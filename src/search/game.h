// Game-level operations: a new game, a position from FEN, a move given as text.
#pragma once

#include <cstdint>

// Game half-moves played since the last new game or FEN set-up.
extern int32_t game_ply;

void new_game();
// Sets the position from FEN text and prints its key line; false (and
// nothing printed) when the reader refuses the text.
bool set_position_fen(const char* fen);
// The same set-up without the key line, for tools and tests.
bool set_position_fen_quiet(const char* fen);
// Plays a move given in coordinate text as a game move; false when it names
// no legal move.
bool play_move_text(const char* text);
