// FEN reader.
#pragma once

extern const char FEN_PIECE_LETTERS[13];

// Sets the position up from FEN text; false (position untouched) on refusal.
// Any run of blanks and tabs separates two fields, as one blank would.
// With refuse_king_in_check, a text whose side not to move stands in check
// is refused too: the game positions that interfaces send must be legal, or
// the first move could take a king. Fixtures of single evaluation terms may
// leave it off.
bool load_fen(const char* fen, bool refuse_king_in_check = false);
