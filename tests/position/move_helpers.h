// Test helpers around the move generator: coordinate text of a move, moves
// found by their text, moves made in the search line and game moves played
// the way the game operations play them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "search/game.h"

namespace move_helpers {

inline std::string square_text(int sq) {
    return {char('a' + file_of(sq)), char('1' + rank_of(sq))};
}

// Coordinate text of a move of the side to move in the current position.
inline std::string move_text(Move m) {
    std::string text = square_text(piece_list[side_to_move].square[m.slot]) + square_text(m.to);
    if (int p = m.flags & MOVE_PROMO_MASK) text += " qnrb"[p];
    return text;
}

inline std::vector<std::string> texts(const Move* list, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(move_text(list[i]));
    return out;
}

// All generated moves (mode 0) as text, in generation order.
inline std::vector<std::string> generated_texts() {
    Move list[MAX_MOVES];
    int n = generate_moves(list, GEN_NO_ORDER, nullptr);
    return texts(list, n);
}

// The first generated move with this text; flags NO_MOVE_FLAGS when none.
inline Move find_move(const std::string& text) {
    Move list[MAX_MOVES];
    int n = generate_moves(list, GEN_NO_ORDER, nullptr);
    for (int i = 0; i < n; ++i)
        if (move_text(list[i]) == text) return list[i];
    return Move{0, 0, NO_MOVE_FLAGS, 0};
}

inline bool side_in_check() { return square_attacked(king_square(side_to_move), side_to_move ^ 1); }

// Makes a legal move one ply deeper in the search line, score halves kept up
// to date. Returns false (nothing made) for an unknown or illegal move.
inline bool make_search_move(const std::string& text) {
    Move m = find_move(text);
    if (m.flags == NO_MOVE_FLAGS) return false;
    bool in_check = side_in_check();
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(m);
    if (!move_was_legal(m, in_check)) {
        unmake_move(m);
        return false;
    }
    update_eval_for_move(m);
    return true;
}

// Plays a game move from the root and makes the new position the root, as
// the game operations do: the ply records of plies -3..2 move down one
// place, ply drops back to 0, the key history moves down one slot and
// game_ply rises by one.
inline bool play_game_move(const std::string& text) {
    if (ply != 0 || !make_search_move(text)) return false;
    std::memmove(&ply_state[0], &ply_state[1], 6 * sizeof(PlyState));
    ply -= 1;
    std::memmove(&key_history[0], &key_history[1], 101 * sizeof(uint64_t));
    game_ply += 1;
    return true;
}

}  // namespace move_helpers
