// Shared pieces of the search tests: captured output lines, a snapshot of
// the position, principal-variation rows built from moves and the protocol
// modes put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "eval/material.h"
#include "position/board.h"
#include "protocol/control.h"
#include "search/output.h"
#include "search/tables.h"

// While an instance lives, every output line lands in `lines` (without its
// line feed) instead of on standard output.
struct OutputCapture {
    std::vector<std::string> lines;

    OutputCapture() {
        set_output_sink([this](const std::string& line) { lines.push_back(line); });
    }
    ~OutputCapture() { set_output_sink({}); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // The one line written since the last call, or a note of how many came.
    std::string take_one() {
        std::string line =
            lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
        lines.clear();
        return line;
    }
};

// Everything of the position that printing or reporting must leave alone.
struct PositionSnapshot {
    uint8_t squares[137];
    PieceList lists[2];
    int32_t side, at_ply;
    uint64_t key;
    uint16_t clock;
    int16_t mg, eg;
    PlyState root;

    PositionSnapshot() {
        std::memcpy(squares, board, sizeof(squares));
        lists[0] = piece_list[0];
        lists[1] = piece_list[1];
        side = side_to_move;
        at_ply = ply;
        key = hash_key;
        clock = halfmove_clock;
        mg = mg_score;
        eg = eg_score;
        root = ply_record(0);
    }

    // Empty when the position is as it was, else what differs.
    std::string differences() const {
        std::string out;
        if (std::memcmp(squares, board, sizeof(squares)) != 0) out += "board ";
        for (int c = 0; c < 2; ++c)
            if (std::memcmp(&lists[c], &piece_list[c], sizeof(PieceList)) != 0)
                out += "list" + std::to_string(c) + " ";
        if (side != side_to_move) out += "side ";
        if (at_ply != ply) out += "ply ";
        if (key != hash_key) out += "key ";
        if (clock != halfmove_clock) out += "clock ";
        if (mg != mg_score || eg != eg_score) out += "scores ";
        // The saved score halves are scratch space of whoever makes moves next.
        const PlyState& now = ply_record(0);
        if (now.captured != root.captured || now.captured_slot != root.captured_slot ||
            now.from != root.from || now.castling != root.castling ||
            now.rook_slot != root.rook_slot || now.ep_file != root.ep_file ||
            now.promo_next != root.promo_next || now.halfmove != root.halfmove || now.to != root.to)
            out += "root-record ";
        return out;
    }
};

// Fills a row of the principal-variation table with these moves.
inline void set_pv_row(int row, std::initializer_list<Move> moves) {
    PvRow& r = pv_table[row];
    r.length = 0;
    for (Move m : moves) r.moves[r.length++] = m;
}

// The score halves saved in the current ply's record, as the root search
// does before it prints: taking back a printed line restores them from there.
inline void save_score_halves() {
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
}

// Sets the protocol modes for a test and puts the start-up modes back after it.
class ModesTest : public ::testing::Test {
  protected:
    static void set_modes(bool uci, bool xboard) {
        uci_mode = uci;
        xboard_mode = xboard;
    }
    void TearDown() override {
        uci_mode = false;
        xboard_mode = false;
        infinite_mode = false;
    }
};
