#include "position/attacks.h"

#include "position/board.h"

uint8_t attack_mask[240];
int8_t ray_step[240];
uint8_t ray_length[240];

void init_attack_tables() {
    for (int type = KING; type <= KNIGHT; ++type) {
        for (int d = 0; d < piece_dir_count[type]; ++d) {
            int dir = piece_dirs[type][d];
            if (!is_slider[type]) {
                attack_mask[dir + DELTA_BIAS] |= uint8_t(1 << type);
                continue;
            }
            for (int k = 1; k <= 7; ++k) {
                int delta = dir * k;
                if (delta < -120 || delta >= 120) continue;
                attack_mask[delta + DELTA_BIAS] |= uint8_t(1 << type);
                ray_step[delta + DELTA_BIAS] = int8_t(dir);
                ray_length[delta + DELTA_BIAS] = uint8_t(k);
            }
        }
    }
}

bool path_clear(uint8_t a, uint8_t b) {
    int index = b - a + DELTA_BIAS;
    int n = ray_length[index];
    int step = ray_step[index];
    int sq = a;
    for (int i = 1; i < n; ++i) {
        sq += step;
        if (board[sq] != EMPTY) return false;
    }
    return true;
}

template <int by>
bool square_attacked_by(uint8_t square) {
    // Pawns by two probes. A black pawn attacks from above; the probe at
    // square + 17 may reach the spare entry 136, which is always empty.
    if constexpr (by == BLACK) {
        if (board[square + 15] == make_code(PAWN, BLACK) ||
            board[square + 17] == make_code(PAWN, BLACK))
            return true;
    } else {
        if (square > 14 && board[square - 15] == make_code(PAWN, WHITE)) return true;
        if (square > 16 && board[square - 17] == make_code(PAWN, WHITE)) return true;
    }

    // The pieces, from the king backwards; the pawns begin where they begin.
    // (king_ref[by].list is always &piece_list[by].)
    const PieceList& list = piece_list[by];
    const uint8_t head = list.head();
    uint8_t node = king_ref[by].slot;
    for (;;) {
        const uint8_t from = list.square[node];
        const int t = type_of(board[from]);
        if (t == PAWN) return false;
        if (attack_mask[square - from + DELTA_BIAS] & (1 << t)) {
            if (!is_slider[t]) return true;
            const int index = from - square + DELTA_BIAS;
            const int step = ray_step[index];
            const int n = ray_length[index];
            int sq = square;
            bool clear = true;
            for (int i = 1; i < n; ++i) {
                sq += step;
                if (board[sq] != EMPTY) {
                    clear = false;
                    break;
                }
            }
            if (clear) return true;
        }
        if (node == head) return false;
        node = list.prev[node];
    }
}

template bool square_attacked_by<WHITE>(uint8_t square);
template bool square_attacked_by<BLACK>(uint8_t square);

bool square_attacked(uint8_t square, int by) {
    return by == WHITE ? square_attacked_by<WHITE>(square) : square_attacked_by<BLACK>(square);
}

[[gnu::always_inline]] inline bool king_line_safe(uint8_t vacated, uint8_t king, int kind) {
    int step = ray_step[king - vacated + DELTA_BIAS];
    int sq = king;
    uint8_t met = EMPTY;
    for (int i = 0; i < 7; ++i) {
        sq -= step;
        if (!on_board(sq)) return true;
        if (board[sq] != EMPTY) {
            met = board[sq];
            break;
        }
    }
    // side_to_move did not move: its sliders are the ones that could pin
    // (kind is the code of the black rook or bishop, kind >> 1 its type).
    return met != make_code(QUEEN, side_to_move) && met != make_code(kind >> 1, side_to_move);
}

template <int mover>
[[gnu::always_inline]] inline bool move_was_legal_as(Move move, bool was_in_check) {
    constexpr int enemy = mover ^ 1;
    const uint8_t king = king_square(mover);
    if (was_in_check || type_of(board[move.to]) == KING || (move.flags & MOVE_EN_PASSANT))
        return !square_attacked_by<enemy>(king);

    // Otherwise only a pin along the line from the king through the origin
    // square can make the move illegal.
    const uint8_t from = current_record().from;
    const uint8_t m = attack_mask[king - from + DELTA_BIAS];
    if (m & (1 << ROOK)) return king_line_safe(from, king, 6);
    if (m & (1 << BISHOP)) return king_line_safe(from, king, 8);
    return true;
}

template bool move_was_legal_as<WHITE>(Move move, bool was_in_check);
template bool move_was_legal_as<BLACK>(Move move, bool was_in_check);

bool move_was_legal(Move move, bool was_in_check) {
    return side_to_move == BLACK ? move_was_legal_as<WHITE>(move, was_in_check)
                                 : move_was_legal_as<BLACK>(move, was_in_check);
}
