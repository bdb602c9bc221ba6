#include "search/report.h"

#include <sstream>
#include <string>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/make_move.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/notation.h"
#include "search/output.h"
#include "search/picker.h"
#include "search/tables.h"
#include "search/timeman.h"
#include "search/tt.h"

uint64_t q_nodes = 0;
uint64_t cuts = 0;
uint64_t cuts_at[5] = {};
uint64_t q_cuts = 0;
uint64_t q_cuts_at[5] = {};
uint64_t hash_probes = 0;
uint64_t hash_value_cuts = 0;
uint64_t hash_move_tries = 0;
uint64_t hash_move_cuts = 0;
uint64_t null_probes = 0;
uint64_t null_cuts = 0;
uint64_t futility_probes = 0;
uint64_t futility_hits = 0;

void reset_search_statistics() {
    q_nodes = cuts = q_cuts = 0;
    for (int i = 0; i < 5; ++i) cuts_at[i] = q_cuts_at[i] = 0;
    hash_probes = hash_value_cuts = hash_move_tries = hash_move_cuts = 0;
    null_probes = null_cuts = futility_probes = futility_hits = 0;
}

namespace {

// Whether the reply is legal once the best move (a legal root move) is
// made: the row's second move may come from an older line.
bool ponder_is_legal(Move best, Move reply) {
    PlyState& rec = current_record();
    rec.saved_mg = mg_score;
    rec.saved_eg = eg_score;
    make_move(best);
    const bool legal = is_legal_move(reply);
    unmake_move(best);
    return legal;
}

// What the first step of the report hands to the second: the modes as they
// were, the texts and, in console mode, the finished statistics lines. A
// command handled in between cannot change what the second step prints.
struct PendingReport {
    bool uci = false;
    bool console = false;
    bool have_move = false;  // false only when the root has no legal move
    bool refused = false;    // the game board refused the best move
    char best[6] = {};
    char ponder[6] = {};  // empty when there is no ponder move
    std::string statistics[7];
};

PendingReport pending;

// Roughly the percentage of a in b; a itself when b is below 100.
uint64_t share(uint64_t a, uint64_t b) { return a / (b / 100 + 1); }

void take_statistics(std::string* out) {
    std::string line = "( nodes = " + std::to_string(nodes) + ", cuts = [";
    for (int i = 0; i < 5; ++i) line += std::to_string(share(cuts_at[i], cuts)) + " ";
    out[0] = line + "]% )";

    line = "( q_nodes = " + std::to_string(q_nodes) + ", q_cuts = [";
    for (int i = 0; i < 5; ++i) line += std::to_string(share(q_cuts_at[i], q_cuts)) + " ";
    out[1] = line + "]%, q/n = " + std::to_string(share(q_nodes, nodes)) + "% )";

    out[2] = "( hash probes = " + std::to_string(hash_probes) +
             ", cutoffs by value = " + std::to_string(share(hash_value_cuts, hash_probes)) +
             "%, cutoffs by best move = " + std::to_string(share(hash_move_cuts, hash_move_tries)) +
             "% )";

    // The table's size in bytes, at least one bucket of four entries. Taken
    // in 64 bits: a table of 2^28 buckets or more would wrap a 32-bit
    // product to 0.
    const uint64_t table_bytes =
        uint64_t(hash_table.ways) * uint64_t(hash_table.bucket_count) * HASH_ENTRY_BYTES;
    const uint64_t size = table_bytes == 0 ? 1 : table_bytes;
    out[3] = "( hash full = " + std::to_string(hash_table.used_bytes * 100 / size) + "% (" +
             std::to_string(hash_table.used_bytes / HASH_ENTRY_BYTES) + "/" +
             std::to_string(table_bytes / HASH_ENTRY_BYTES) + " entries )";

    out[4] = "( null move probes = " + std::to_string(null_probes) +
             ", cutoffs = " + std::to_string(share(null_cuts, null_probes)) + "% )";
    out[5] = "( futility probes = " + std::to_string(futility_probes) +
             ", hits = " + std::to_string(share(futility_hits, futility_probes)) + "% )";

    std::ostringstream seconds;
    seconds << tSpent / 1000000.0;
    out[6] = "( tSpent=" + seconds.str() + " )";
}

}  // namespace

void play_result_move() {
    PendingReport& p = pending;
    p.uci = uci_mode.load();
    p.console = !p.uci && !xboard_mode.load();
    p.refused = false;
    p.best[0] = '\0';
    p.ponder[0] = '\0';

    const PvRow& row = pv_table[0];
    Move best{};
    if (row.length > 0) {
        best = row.moves[0];
        p.have_move = true;
    } else {
        // No move of this search in the row (stopped before its first
        // iteration or before its first root move had a score, or no legal
        // move at all): the first legal root move, if there is one, and never
        // a leftover of an earlier search.
        const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
        root_move_count = 0;
        generate_root_moves(in_check);
        p.have_move = root_move_count > 0;
        if (p.have_move) best = root_moves[0];
    }

    if (p.have_move) move_to_coord(best, uint8_t(side_to_move), p.best);
    if (p.uci) {
        // The reply's man is found in its own list before the best move is
        // made, on the square it still has after it.
        if (p.have_move && !infinite_mode.load() && row.length > 1 &&
            ponder_is_legal(best, row.moves[1]))
            move_to_coord(row.moves[1], uint8_t(side_to_move ^ 1), p.ponder);
    } else if (p.have_move) {
        p.refused = !play_move_text(p.best);
    }
    if (p.console) take_statistics(p.statistics);
}

void report_search_result() {
    const PendingReport& p = pending;
    if (p.uci) {
        if (!p.have_move) {
            output_line("bestmove 0000");
        } else if (p.ponder[0] != '\0') {
            output_line(std::string("bestmove ") + p.best + " ponder " + p.ponder);
        } else {
            output_line(std::string("bestmove ") + p.best);
        }
        return;
    }
    if (p.have_move) {
        if (p.refused) {
            output_line("tellusererror err01");
            output_line("resign");
        }
        output_line(std::string("move ") + p.best);
    }
    if (p.console)
        for (const std::string& line : p.statistics) output_line(line);
}
