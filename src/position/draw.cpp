// Draw and repetition rules: the tests that let the search score a position
// 0 without searching it.
#include "position/draw.h"

#include <cstdint>

#include "position/board.h"
#include "position/make_move.h"
#include "search/game.h"

int is_draw() {
    // Bare kings (every pawn weighs 1, so any pawn keeps the game alive).
    if (phase_weight_sum[BLACK] + phase_weight_sum[WHITE] == 0) return 1;
    // King and one minor piece against a bare king.
    if (piece_count[BLACK] + piece_count[WHITE] == 3 &&
        (phase_weight_sum[BLACK] == 4 || phase_weight_sum[WHITE] == 4))
        return 1;
    // King and one minor piece on each side.
    if (piece_count[BLACK] == 2 && piece_count[WHITE] == 2 && phase_weight_sum[BLACK] == 4 &&
        phase_weight_sum[WHITE] == 4)
        return 1;
    // Fifty moves: the node reached by the 101st reversible half-move.
    if (halfmove_clock == DRAW_HALFMOVE) return 1;
    return is_repetition();
}

int is_repetition() {
    if (halfmove_clock <= 3) return 0;
    // How far back a repeated position can lie: not past the last irreversible
    // move (the clock), not below slot 0 of the key history (ply + 101), and
    // not before the last new game or set-up (ply + game_ply). The three are
    // compared as unsigned counts.
    uint32_t n = halfmove_clock;
    const uint32_t history_bound = uint32_t(ply + 101);
    const uint32_t game_bound = uint32_t(ply + game_ply);
    if (history_bound < n) n = history_bound;
    if (game_bound < n) n = game_bound;
    if (n <= 3) return 0;
    // Same side to move only: every second position, the nearest 4 plies back.
    const uint64_t* back = &key_history[KEY_HISTORY_BASE + 1 + ply];
    for (uint32_t d = 4; d <= n; d += 2)
        if (*(back - d) == hash_key) return 1;
    return 0;
}
