// Shared fixtures of the test programs: set the process-wide position up the
// way the game operations do, without printing anything.
#pragma once

#include <string>

#include "eval/material.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/make_move.h"
#include "position/zobrist.h"
#include "search/game.h"

// The initial position as a new game sets it up (set_start_position's list order).
inline void setup_start_position() {
    init_evaluation();
    hash_key = compute_hash_key();
    ply = 0;
    game_ply = 0;
}

// A FEN position with its score halves and key, as after a FEN set-up.
// Returns false when the reader refuses the text.
inline bool setup_fen(const std::string& fen) {
    if (king_ref[0].list == nullptr) setup_start_position();  // keys and tables drawn once
    if (!load_fen(fen.c_str())) return false;
    ply = 0;
    game_ply = 0;
    compute_material_pst();
    hash_key = compute_hash_key();
    return true;
}

inline std::string test_data_path(const std::string& name) {
    return std::string(OBRIN_TEST_DATA) + "/" + name;
}
