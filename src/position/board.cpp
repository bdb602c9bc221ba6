/*
 * Holds the position globals and builds the piece lists in two ways: set_start_position lays out
 * the initial position with each list already in ascending value order and the king at its tail,
 * and rebuild_piece_lists relists whatever stands on the board and sorts it into that order.
 * reset_board adds the edge sentinels of the pawn-file tables.
 */
#include "position/board.h"

#include "position/attacks.h"
#include "position/pawn_files.h"

uint8_t board[137];
PieceList piece_list[2];
KingRef king_ref[2];
int32_t side_to_move = WHITE;
int32_t ply = 0;
PlyState ply_state[MAX_PLY + PRE_ROOT_PLIES];
uint64_t hash_key = 0;
uint16_t halfmove_clock = 0;
uint64_t nodes = 0;
int32_t piece_count[2];
int32_t phase_weight_sum[2];

const int16_t sort_value[7] = {0, 15000, 120, 60, 41, 39, 10};
const uint8_t phase_weight[7] = {0, 0, 12, 6, 4, 4, 1};

// Exchanges neighbours until a pass makes none; piece_value_greater exchanges only on a strictly
// greater value, so equal men keep their order and the king, with the largest value, ends at the
// tail.
void PieceList::sort(bool (*comparator)(uint8_t, uint8_t)) {
    if (count <= 1) return;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        if (head() == tail()) return;
        uint8_t cur = head();
        while (cur != tail()) {
            uint8_t succ = next[cur];
            if (comparator(square[cur], square[succ])) {
                // Exchange the two neighbours: cur now follows succ. The pass
                // goes on with the same cur, carrying a greater value tailwards.
                uint8_t before = prev[cur];
                // before or after may be the sentinel 0, so an exchange at either end also moves
                // the head or the tail.
                uint8_t after = next[succ];
                next[before] = succ;
                prev[succ] = before;
                next[succ] = cur;
                prev[cur] = succ;
                next[cur] = after;
                prev[after] = cur;
                exchanged = true;
            } else {
                cur = succ;
            }
        }
    }
}

bool piece_value_greater(uint8_t square_a, uint8_t square_b) {
    return sort_value[type_of(board[square_a])] > sort_value[type_of(board[square_b])];
}

void set_start_position() {
    std::memset(board, 0, sizeof(board));
    piece_list[BLACK].clear();
    piece_list[WHITE].clear();
    init_attack_tables();

    // Pawns are prepended from the h-file down and pieces appended in this
    // order, which gives both colours the same slots and a list that runs
    // a- to h-pawn, knights, bishops, rooks, queen, king.
    static const int back_type[8] = {KNIGHT, KNIGHT, BISHOP, BISHOP, ROOK, ROOK, QUEEN, KING};
    // Iteration i gives both colours pawn slot 2i + 1 and piece slot 2i + 2, so the king ends in
    // slot 16.
    static const int back_file[8] = {6, 1, 5, 2, 7, 0, 3, 4};
    for (int i = 0; i < 8; ++i) {
        int pawn_file = 7 - i;
        uint8_t sq = make_square(1, pawn_file);
        board[sq] = make_code(PAWN, WHITE);
        piece_list[WHITE].prepend(sq);
        sq = make_square(6, pawn_file);
        board[sq] = make_code(PAWN, BLACK);
        piece_list[BLACK].prepend(sq);

        sq = make_square(0, back_file[i]);
        board[sq] = make_code(back_type[i], WHITE);
        piece_list[WHITE].append(sq);
        sq = make_square(7, back_file[i]);
        board[sq] = make_code(back_type[i], BLACK);
        piece_list[BLACK].append(sq);
    }

    PlyState& root = ply_record(0);
    root.captured = 0;
    root.castling = CASTLE_WHITE_KING | CASTLE_WHITE_QUEEN | CASTLE_BLACK_KING | CASTLE_BLACK_QUEEN;
    root.ep_file = 0;

    side_to_move = WHITE;
    ply = 0;
    nodes = 0;
    for (int c = 0; c < 2; ++c) {
        // Phase weights of the start army: 12 + 2*6 + 2*4 + 2*4 + 8*1 = 48.
        piece_count[c] = 16;
        phase_weight_sum[c] = 48;
    }
    halfmove_clock = 0;
    rebuild_pawn_files();
    // Set last, once the appends have put the king at the tail.
    for (int c = 0; c < 2; ++c) king_ref[c] = KingRef{piece_list[c].tail(), &piece_list[c]};
}

// Files 0 and 9 flank the real files 1..8: a rear of 7 and a front of 0 read as no pawn, so the
// neighbour tests in pawns.cpp need no edge check.
void reset_board() {
    set_start_position();
    for (int c = 0; c < 2; ++c) {
        pawn_rear[0][c] = 7;
        pawn_rear[9][c] = 7;
        pawn_front[0][c] = 0;
        pawn_front[9][c] = 0;
    }
}

void rebuild_piece_lists() {
    piece_list[BLACK].clear();
    piece_list[WHITE].clear();
    for (int sq = 0; sq < 137; ++sq) {
        if (!on_board(sq) || board[sq] == EMPTY) continue;
        piece_list[colour_of(board[sq])].append(uint8_t(sq));
    }
    piece_list[BLACK].sort(piece_value_greater);
    piece_list[WHITE].sort(piece_value_greater);
}
