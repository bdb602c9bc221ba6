/*
 * Builds the FEN line of the game position. It reads the board array rank by rank, then appends
 * the side to move, the root record's castling rights, a fixed dash, the halfmove clock and a move
 * number taken from game_ply; print_fen sends that line through output_line.
 */
#include "search/fen_writer.h"

#include "position/board.h"
#include "search/game.h"
#include "search/output.h"

namespace {

// Letters by piece type 1 to 6, White's upper case and Black's lower case.
constexpr char WHITE_LETTER[7] = {' ', 'K', 'Q', 'R', 'B', 'N', 'P'};
constexpr char BLACK_LETTER[7] = {' ', 'k', 'q', 'r', 'b', 'n', 'p'};

}  // namespace

std::string position_fen() {
    std::string fen;
    fen.reserve(96);
    // FEN lists the eighth rank first, hence the walk from rank 7 down to 0.
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const uint8_t code = board[make_square(rank, file)];
            if (code == EMPTY) {
                ++empty;
                continue;
            }
            // A run of empty squares is flushed as one digit before the next piece, e.g. three
            // empties then a rook gives "3R".
            if (empty > 0) fen += char('0' + empty);
            empty = 0;
            const int type = type_of(code);
            fen += colour_of(code) == WHITE ? WHITE_LETTER[type] : BLACK_LETTER[type];
        }
        if (empty > 0) fen += char('0' + empty);
        if (rank > 0) fen += '/';
    }

    fen += side_to_move == WHITE ? " w " : " b ";

    const uint8_t rights = ply_record(0).castling;
    if (rights & CASTLE_WHITE_KING) fen += 'K';
    if (rights & CASTLE_WHITE_QUEEN) fen += 'Q';
    if (rights & CASTLE_BLACK_KING) fen += 'k';
    if (rights & CASTLE_BLACK_QUEEN) fen += 'q';
    if ((rights & 15) == 0) fen += '-';

    // The en-passant square is never written; the full-move number counts
    // from the last set-up.
    fen += " - ";
    fen += std::to_string(unsigned(halfmove_clock));
    fen += ' ';
    // game_ply 3 gives 3 / 2 + 1 = move 2.
    fen += std::to_string(game_ply / 2 + 1);
    return fen;
}

void print_fen() { output_line(position_fen()); }
