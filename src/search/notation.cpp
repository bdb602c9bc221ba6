#include "search/notation.h"

#include "position/attacks.h"
#include "position/board.h"
#include "position/make_move.h"
#include "protocol/control.h"
#include "search/picker.h"
#include "search/tables.h"

namespace {

// Upper-case letters of the pieces by type (pawns have none) and of the
// promotion codes 1 to 4.
constexpr char PIECE_LETTER[7] = {' ', 'K', 'Q', 'R', 'B', 'N', ' '};
constexpr char PROMO_UPPER[5] = {'\0', 'Q', 'N', 'R', 'B'};
constexpr char PROMO_LOWER[5] = {'\0', 'q', 'n', 'r', 'b'};

void append_square(std::string& line, uint8_t sq) {
    line += char('a' + file_of(sq));
    line += char('1' + rank_of(sq));
}

// The short algebraic text of a move of the side to move, read in the
// position before the move.
void append_san(Move move, std::string& line) {
    const uint8_t from = piece_list[side_to_move].square[move.slot];
    const uint8_t to = move.to;
    const int type = type_of(board[from]);
    const uint8_t promo = move.flags & MOVE_PROMO_MASK;

    if (type == KING && file_of(from) == 4 && file_of(to) == 6) {
        line += "OO";
        return;
    }
    if (type == KING && file_of(from) == 4 && file_of(to) == 2) {
        line += "OOO";
        return;
    }
    if (type == PAWN) {
        if (move.flags & MOVE_CAPTURE) {
            line += char('a' + file_of(from));
            line += 'x';
        }
        append_square(line, to);
        if (promo != 0 && promo <= 4) line += PROMO_UPPER[promo];
        return;
    }
    line += PIECE_LETTER[type];
    write_san_disambiguation(move, line);
    if (move.flags & MOVE_CAPTURE) line += 'x';
    append_square(line, to);
}

}  // namespace

void move_to_coord(Move move, uint8_t side, char* out) {
    const uint8_t from = piece_list[side].square[move.slot];
    const uint8_t promo = move.flags & MOVE_PROMO_MASK;
    out[0] = char('a' + file_of(from));
    out[1] = char('1' + rank_of(from));
    out[2] = char('a' + file_of(move.to));
    out[3] = char('1' + rank_of(move.to));
    out[4] = promo <= 4 ? PROMO_LOWER[promo] : '\0';
    out[5] = '\0';
}

void write_san_disambiguation(Move move, std::string& line) {
    const PieceList& own = piece_list[side_to_move];
    const uint8_t from = own.square[move.slot];
    const int type = type_of(board[from]);
    const uint8_t to = move.to;

    // Rivals by reach on the board alone: a pinned man still counts.
    bool any = false, same_file = false, same_rank = false;
    for (uint8_t n = own.head(); n != 0; n = own.next[n]) {
        if (n == move.slot) continue;
        const uint8_t q = own.square[n];
        if (type_of(board[q]) != type) continue;
        if (!(attack_mask[q - to + DELTA_BIAS] & (1 << type))) continue;
        if (is_slider[type] && !path_clear(q, to)) continue;
        any = true;
        if (file_of(q) == file_of(from)) same_file = true;
        if (rank_of(q) == rank_of(from)) same_rank = true;
    }
    if (!any) return;
    if (!same_file) {
        line += char('a' + file_of(from));
    } else if (!same_rank) {
        line += char('1' + rank_of(from));
    } else {
        append_square(line, from);
    }
}

void print_pv(int row, std::string& line) {
    const PvRow& pv = pv_table[row];
    // A row never holds more moves than the plies left below the current
    // one; the bound keeps the makes inside the ply records all the same.
    int n = pv.length;
    if (n > MAX_PLY - 1 - ply) n = MAX_PLY - 1 - ply;
    if (n <= 0) return;

    const bool coordinates = uci_mode.load(std::memory_order_relaxed);
    int made = 0;
    for (int i = 0; i < n; ++i) {
        const Move m = pv.moves[i];
        // A line ends at its first move that is not legal where it stands:
        // the row may hold the tail of an older line whose moves name the
        // men of another position, and nothing unchecked is made.
        if (!is_legal_move(m)) break;
        if (coordinates) {
            char text[6];
            move_to_coord(m, uint8_t(side_to_move), text);
            line += text;
        } else {
            append_san(m, line);
        }
        line += ' ';
        // Made so that the next move's man is found where it stands then;
        // no evaluation update, since nothing is evaluated below.
        make_move(m);
        ++made;
    }
    for (int i = made - 1; i >= 0; --i) unmake_move(pv.moves[i]);
}
