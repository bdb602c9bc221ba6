#include "search/tables.h"

#include "position/board.h"
#include "search/report.h"

PvRow pv_table[MAX_PLY];
Move killers[MAX_PLY][2];
uint32_t history[2][6][128];

// Called while the move that raised alpha is still made, so ply is the
// child's: the parent's row becomes the move followed by the child's line.
void update_pv(Move move) {
    const PvRow& child = pv_table[ply];
    PvRow& parent = pv_table[ply - 1];
    // A row never holds more than the plies left below it; the bound only
    // keeps a broken caller inside the row.
    int n = child.length;
    if (n > MAX_PLY - 1) n = MAX_PLY - 1;
    parent.moves[0] = move;
    for (int i = 0; i < n; ++i) parent.moves[i + 1] = child.moves[i];
    parent.length = uint8_t(n + 1);
}

// Called after the cutting move has been taken back, so side_to_move is the
// mover and the man stands on its origin square again.
void on_beta_cutoff(Move move, int depth, unsigned index) {
    ++cuts;
    if (index <= 4) ++cuts_at[index];
    // Captures, promotions, castling and en passant are ordered by other
    // means; only quiet moves feed the killers and the history.
    if (move.flags != 0) return;

    Move* k = killers[ply];
    if (!same_move(move, k[0]) && !same_move(move, k[1])) {
        k[1] = k[0];
        k[0] = move;
    }

    const int t = type_of(board[piece_list[side_to_move].square[move.slot]]);
    history[side_to_move][t - 1][move.to] += uint32_t(depth * depth + 1);
}

void reset_search_tables() {
    // Slot bytes are left as they are; a row is emptied through its length,
    // and with flags 0xff an old killer never matches a quiet move.
    for (PvRow& row : pv_table) {
        row.length = 0;
        for (Move& m : row.moves) {
            m.to = 0;
            m.flags = 0;
            m.order = 0;
        }
    }
    for (auto& pair : killers) {
        pair[0].flags = NO_MOVE_FLAGS;
        pair[1].flags = NO_MOVE_FLAGS;
    }
    for (auto& side : history)
        for (auto& type : side)
            for (uint32_t& h : type) h = 0;
}
