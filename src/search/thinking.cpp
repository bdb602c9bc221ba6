#include "search/thinking.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "eval/material.h"
#include "position/board.h"
#include "position/make_move.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/notation.h"
#include "search/output.h"
#include "search/search.h"
#include "search/tables.h"
#include "search/tt.h"

namespace {

double elapsed_since_start_us() { return search_clock.elapsed_us() - search_start_us.load(); }

// Appends a value left-justified in a column of the given width; a wider
// value is written whole and shifts the rest of the line.
void append_column(std::string& line, const char* value, size_t width) {
    line += value;
    for (size_t n = std::char_traits<char>::length(value); n < width; ++n) line += ' ';
}

}  // namespace

void print_thinking(int score) {
    // -32760 marks an iteration in which no root move got a score: there is
    // nothing to show, and "mate --379" is no score a GUI can read.
    if (score <= -SCORE_INFINITY) return;

    const int64_t ms = int64_t(elapsed_since_start_us() / 1000.0);
    char buf[64];
    std::string line;
    line.reserve(256);
    if (uci_mode.load(std::memory_order_relaxed)) {
        line += "info depth ";
        line += std::to_string(search_depth);
        if (score >= MATE_THRESHOLD) {
            // Mate given at ply p shows as (p + 1) / 2 moves, being mated as minus that.
            line += " score mate ";
            line += std::to_string((32001 - score) / 2);
        } else if (score <= -MATE_THRESHOLD) {
            line += " score mate -";
            line += std::to_string((score + 32001) / 2);
        } else {
            line += " score cp ";
            line += std::to_string(score);
        }
        line += " time ";
        line += std::to_string(ms);
        line += " nodes ";
        line += std::to_string(nodes);
        line += " pv ";
    } else {
        std::snprintf(buf, sizeof buf, "%" PRIu32, search_depth);
        append_column(line, buf, 4);
        std::snprintf(buf, sizeof buf, "%d", score);
        append_column(line, buf, 7);
        std::snprintf(buf, sizeof buf, "%" PRId64, ms / 10);
        append_column(line, buf, 8);
        std::snprintf(buf, sizeof buf, "%" PRIu64, nodes);
        append_column(line, buf, 12);
        line += ' ';
    }
    print_pv(0, line);
    output_line(line);
}

void show_fail_high(Move move, int score) {
    // The line is written from the root, with the move alone as its variation.
    unmake_move(move);
    PvRow& row = pv_table[0];
    const uint8_t length = row.length;
    const Move first = row.moves[0];
    row.length = 1;
    row.moves[0] = move;
    print_thinking(score);
    row.length = length;
    row.moves[0] = first;
    make_move(move);
    update_eval_for_move(move);
}

void print_currmove_info() {
    const double e = elapsed_since_start_us();
    const uint64_t rate = uint64_t(double(nodes * 1000000ull) / (e + 1.0));
    // The move has been made: its origin is in the record of ply 1.
    const Move m = root_moves[root_index];
    const uint8_t from = ply_record(1).from;
    const uint8_t promo = m.flags & MOVE_PROMO_MASK;
    std::string move_text{char('a' + file_of(from)), char('1' + rank_of(from)),
                          char('a' + file_of(m.to)), char('1' + rank_of(m.to))};
    if (promo != 0 && promo <= 4) move_text += " qnrb"[promo];

    std::string line = "info nodes ";
    line += std::to_string(nodes);
    line += " nps ";
    line += std::to_string(rate);
    line += " currmove ";
    line += move_text;
    line += " currmovenumber ";
    line += std::to_string(root_index + 1);
    line += " hashfull ";
    line += std::to_string(hash_fill_permill());
    output_line(line);
}
