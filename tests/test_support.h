// Shared fixtures of the test programs: set the process-wide position up the
// way the game operations do, without printing anything.
#pragma once

#include <string>

#include "eval/material.h"
#include "position/board.h"
#include "position/consistency.h"
#include "position/fen.h"
#include "position/make_move.h"
#include "position/zobrist.h"
#include "search/game.h"

// The initial position as a new game sets it up.
inline void setup_start_position() { new_game(); }

// A FEN position set up as the game operations do it (score halves, key,
// game_ply 0), without the key line. Returns false when the reader refuses
// the text.
inline bool setup_fen(const std::string& fen) {
    if (king_ref[0].list == nullptr) new_game();  // keys and tables drawn once
    return set_position_fen_quiet(fen.c_str());
}

// Square from text such as "e4".
inline uint8_t square_of(const char* text) { return make_square(text[1] - '1', text[0] - 'a'); }

// Slot of the man on a square in its colour's list; 0 when unlisted.
inline uint8_t slot_on(uint8_t sq) {
    const PieceList& list = piece_list[colour_of(board[sq])];
    for (uint8_t n = list.head(); n != 0; n = list.next[n])
        if (list.square[n] == sq) return n;
    return 0;
}

// A move built by hand from coordinate text ("e2e4") and its flags.
inline Move hand_move(const char* text, uint8_t flags = 0) {
    return make_move_value(square_of(text + 2), slot_on(square_of(text)), flags);
}

inline std::string test_data_path(const std::string& name) {
    return std::string(OBRIN_TEST_DATA) + "/" + name;
}
