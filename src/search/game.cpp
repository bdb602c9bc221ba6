#include "search/game.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/make_move.h"
#include "position/zobrist.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/notation.h"
#include "search/output.h"
#include "search/picker.h"
#include "search/timeman.h"
#include "search/tt.h"

int32_t game_ply = 0;

void new_game() {
    // The initial position, the score halves and the keys, drawn again from
    // the seeded generator, so every game has the same keys.
    init_evaluation();
    hash_key = compute_hash_key();

    // Both streams unbuffered. Input is read line by line and every output
    // line is flushed as it is written, so this only makes sure that no
    // stream buffer holds anything back.
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);

    stop_requested.store(false);
    total_nodes = 0;
    tExact.store(false);
    game_ply = 0;
    total_time = 0.0;
    resign_count = 0;
    tSpent = 0.0;

    hash_table.clear();
}

namespace {

bool set_up(const char* fen, bool refuse_king_in_check) {
    if (!load_fen(fen, refuse_king_in_check)) return false;
    ply = 0;  // the reader sets up the root's record
    compute_material_pst();
    game_ply = 0;
    tSpent = 0.0;
    tRemain = time_base;  // the engine's clock goes back to the control's base
    hash_key = compute_hash_key();
    return true;
}

}  // namespace

// Tools and fixtures set up any readable position, also one whose side not
// to move stands in check (a single evaluation term needs no legal game).
bool set_position_fen_quiet(const char* fen) { return set_up(fen, false); }

bool set_position_fen(const char* fen) {
    if (!set_up(fen, true)) return false;
    char line[48];
    std::snprintf(line, sizeof line, "( hash_key = %" PRIx64 " )", hash_key);
    output_line(line);
    return true;
}

bool play_move_text(const char* text) {
    const size_t length = std::strlen(text);
    if (length != 4 && length != 5) return false;

    const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
    root_move_count = 0;
    generate_root_moves(in_check);

    for (uint32_t i = 0; i < root_move_count; ++i) {
        const Move m = root_moves[i];
        char coord[6];
        move_to_coord(m, uint8_t(side_to_move), coord);
        if (std::strcmp(coord, text) != 0) continue;

        make_move(m);
        update_eval_for_move(m);
        const int16_t fast_mg = mg_score, fast_eg = eg_score;

        // The new position becomes the root: the records of plies -3..2 move
        // down one place (the oldest is dropped), so the game move's record
        // is the root's.
        std::memmove(&ply_state[0], &ply_state[1], 6 * sizeof(PlyState));
        ply -= 1;

        // Self-check of the incremental score halves.
        compute_material_pst();
        if (mg_score != fast_mg || eg_score != fast_eg) {
            output_line("telluser err02: wrong score. Fast: " + std::to_string(fast_mg) + "/" +
                        std::to_string(fast_eg) + ", all: " + std::to_string(mg_score) + "/" +
                        std::to_string(eg_score));
            output_line("resign");
        }

        // Slot 100 now holds the key of the position before the game move.
        std::memmove(&key_history[0], &key_history[1], 101 * sizeof(uint64_t));
        game_ply += 1;
        return true;
    }
    return false;
}
