// FEN reader.
#pragma once

extern const char FEN_PIECE_LETTERS[13];

// Sets the position up from FEN text; false (position untouched) on refusal.
bool load_fen(const char* fen);
