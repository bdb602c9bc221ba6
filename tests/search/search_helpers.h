// Test helpers of the search tests: what the search preparation does before
// a search, a fixed-depth root over the legal moves, and a snapshot of the
// whole position for before/after comparisons.
#pragma once

#include <cmath>
#include <cstring>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/draw.h"
#include "position/make_move.h"
#include "position/pawn_files.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/picker.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tables.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace search_helpers {

// The flags a plain fixed-depth search starts with.
inline void clear_search_flags() {
    stop_requested = false;
    stop_commanded = false;
    pondering = false;
    infinite_mode = false;
    run_until_told = false;
    ponderhit_received = false;
}

// What the search preparation does, with the limits `go depth` sets: no
// clock (time_base = tRemain = +infinity) and no node limit.
inline void prepare_test_search() {
    clear_search_flags();
    tExact = false;
    time_inc = 0.0;
    moves_to_go = 0;
    time_supplied = false;
    time_base = tRemain = INFINITY;
    max_nodes = 0;
    compute_time_budget();
    search_clock.start();
    search_start_us = search_clock.elapsed_us();
    nodes = 0;
    reset_search_tables();
    reset_search_statistics();
}

inline bool side_in_check() { return square_attacked(king_square(side_to_move), side_to_move ^ 1); }

struct RootResult {
    int16_t score;
    Move best;
    unsigned legal;
};

// One fixed-depth iteration at the root: every legal move searched with the
// full window (a repetition scores 0), best first in row 0 of the pv table.
inline RootResult search_root(int depth) {
    const bool in_check = side_in_check();
    PlyState& rec = current_record();
    rec.saved_mg = mg_score;
    rec.saved_eg = eg_score;
    root_move_count = 0;
    generate_root_moves(in_check);
    if (root_move_count == 0)
        return {int16_t(in_check ? ply - MATE_SCORE : 0), Move{0, 0, NO_MOVE_FLAGS, 0}, 0};

    int16_t alpha = -SCORE_INFINITY;
    const int16_t beta = SCORE_INFINITY;
    Move best = root_moves[0];
    for (uint32_t i = 0; i < root_move_count; ++i) {
        const Move m = root_moves[i];
        make_move(m);
        update_eval_for_move(m);
        int16_t v = 0;
        if (is_repetition())
            pv_table[1].length = 0;
        else
            v = int16_t(-search(depth - 1, int16_t(-beta), int16_t(-alpha), 0));
        if (v > alpha) {
            alpha = v;
            best = m;
            update_pv(m);
        }
        unmake_move(m);
    }
    return {alpha, best, root_move_count};
}

// A prepared search of one fixed depth.
inline RootResult fixed_depth_search(int depth) {
    prepare_test_search();
    return search_root(depth);
}

// Everything a search must leave as it found it.
struct PositionSnapshot {
    uint8_t board_copy[137];
    PieceList lists[2];
    KingRef kings[2];
    int32_t side;
    int32_t at_ply;
    uint64_t key;
    uint16_t clock;
    int32_t counts[2];
    int32_t weights[2];
    int32_t rear[10][2];
    int32_t front[10][2];
    int16_t mg;
    int16_t eg;
    uint8_t castling;
    uint8_t ep_file;

    static PositionSnapshot take() {
        PositionSnapshot s;
        std::memcpy(s.board_copy, board, sizeof(board));
        s.lists[0] = piece_list[0];
        s.lists[1] = piece_list[1];
        s.kings[0] = king_ref[0];
        s.kings[1] = king_ref[1];
        s.side = side_to_move;
        s.at_ply = ply;
        s.key = hash_key;
        s.clock = halfmove_clock;
        std::memcpy(s.counts, piece_count, sizeof(piece_count));
        std::memcpy(s.weights, phase_weight_sum, sizeof(phase_weight_sum));
        std::memcpy(s.rear, pawn_rear, sizeof(pawn_rear));
        std::memcpy(s.front, pawn_front, sizeof(pawn_front));
        s.mg = mg_score;
        s.eg = eg_score;
        s.castling = current_record().castling;
        s.ep_file = current_record().ep_file;
        return s;
    }
};

}  // namespace search_helpers
