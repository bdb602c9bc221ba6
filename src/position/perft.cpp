// Perft: counts the leaves of the legal move tree into `nodes`.
#include "position/perft.h"

#include "eval/material.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/make_move.h"
#include "position/movegen.h"

namespace {

// perft with the side to move known at compile time; the levels alternate.
template <int side>
void perft_as(int depth) {
    // Nothing to count at depth 0 or below. Returning before any move is made
    // also keeps a call at the deepest ply from making a move past it.
    if (depth < 1) return;
    const bool in_check = square_attacked_by<side ^ 1>(king_square(side));
    // Every unmake back to this ply restores the score halves from here.
    PlyState& record = current_record();
    record.saved_mg = mg_score;
    record.saved_eg = eg_score;

    Move list[MAX_MOVES];
    const int n = generate_moves_as<side>(list);
    for (int i = 0; i < n; ++i) {
        make_move_as<side>(list[i]);
        if (move_was_legal_as<side>(list[i], in_check)) {
            if (depth > 1)
                perft_as<side ^ 1>(depth - 1);
            else
                ++nodes;
        }
        unmake_move_as<side>(list[i]);
    }
}

}  // namespace

// The caller keeps ply + depth at most MAX_PLY - 1; perft tests no bound.
void perft(int depth) {
    if (side_to_move == WHITE)
        perft_as<WHITE>(depth);
    else
        perft_as<BLACK>(depth);
}
