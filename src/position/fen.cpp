#include "position/fen.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "position/attacks.h"
#include "position/board.h"
#include "position/pawn_files.h"

const char FEN_PIECE_LETTERS[13] = "kqrbnpKQRBNP";

namespace {

// What a text describes, read completely before anything of the position
// changes, so that a refused text leaves the previous position intact.
struct FenImage {
    uint8_t squares[137];
    int side;
    uint8_t castling;
    uint8_t ep_file;
    uint16_t halfmove;
    int count[2];
    int weight[2];
};

// Men of each type that a colour may have, given how many pawns it has
// missing: extra pieces can only come from promotions.
bool material_possible(const uint8_t* squares, int colour, int count) {
    int of_type[7] = {};
    for (int sq = 0; sq < 128; ++sq)
        if (on_board(sq) && squares[sq] != EMPTY && colour_of(squares[sq]) == colour)
            ++of_type[type_of(squares[sq])];
    if (of_type[KING] != 1 || count > 16 || of_type[PAWN] > 8) return false;
    static const int initial[7] = {0, 1, 1, 2, 2, 2, 8};
    int extra = 0;
    for (int t = QUEEN; t <= KNIGHT; ++t)
        if (of_type[t] > initial[t]) extra += of_type[t] - initial[t];
    return extra <= 8 - of_type[PAWN];
}

bool read_fen(const char* fen, FenImage& img) {
    std::memset(&img, 0, sizeof(img));
    const size_t len = std::strlen(fen);

    // Placement: rank 8 first, each rank from the a-file.
    int rank = 7, file = 0;
    size_t i = 0;
    for (;; ++i) {
        char ch = fen[i];
        if (ch >= '1' && ch <= '8') {
            int n = ch - '0';
            for (int k = 0; k < n; ++k) img.squares[rank * 16 + file + k] = EMPTY;
            file += n;
        } else if (ch == '/') {
            file = 0;
        } else if (ch != '\0' && std::strchr(FEN_PIECE_LETTERS, ch)) {
            int index = int(std::strchr(FEN_PIECE_LETTERS, ch) - FEN_PIECE_LETTERS);
            int colour = index < 6 ? BLACK : WHITE;
            int type = index % 6 + 1;
            if (type == PAWN && (rank == 0 || rank == 7)) return false;
            img.squares[make_square(rank, file)] = make_code(type, colour);
            ++file;
        } else {
            return false;  // any other character, the end of the text included
        }
        if (file > 7) {
            if (rank == 0) break;  // i is the last placement character
            --rank;
            file = 0;
        }
    }
    const size_t last = i;

    // Counted on the finished board: a malformed rank can overwrite men
    // already placed on the next one.
    for (int sq = 0; sq < 128; ++sq) {
        if (!on_board(sq) || img.squares[sq] == EMPTY) continue;
        ++img.count[colour_of(img.squares[sq])];
        img.weight[colour_of(img.squares[sq])] += phase_weight[type_of(img.squares[sq])];
    }

    for (int c = 0; c < 2; ++c)
        if (!material_possible(img.squares, c, img.count[c])) return false;

    // The separators are single characters and are not examined, but the
    // castling field must have begun before the end of the text.
    if (last + 4 > len) return false;
    img.side = fen[last + 2] == 'b' ? BLACK : WHITE;

    i = last + 4;
    for (;; ++i) {
        char ch = fen[i];
        if (ch == ' ') break;
        if (ch == 'K')
            img.castling |= CASTLE_WHITE_KING;
        else if (ch == 'Q')
            img.castling |= CASTLE_WHITE_QUEEN;
        else if (ch == 'k')
            img.castling |= CASTLE_BLACK_KING;
        else if (ch == 'q')
            img.castling |= CASTLE_BLACK_QUEEN;
        else if (ch != '-')
            return false;
    }
    // A right stays only while its king and rook stand on their first squares.
    const uint8_t* b = img.squares;
    const bool white_king_home = b[SQ_E1] == make_code(KING, WHITE);
    const bool black_king_home = b[SQ_E8] == make_code(KING, BLACK);
    if (!(white_king_home && b[SQ_H1] == make_code(ROOK, WHITE)))
        img.castling &= ~CASTLE_WHITE_KING;
    if (!(white_king_home && b[SQ_A1] == make_code(ROOK, WHITE)))
        img.castling &= ~CASTLE_WHITE_QUEEN;
    if (!(black_king_home && b[SQ_H8] == make_code(ROOK, BLACK)))
        img.castling &= ~CASTLE_BLACK_KING;
    if (!(black_king_home && b[SQ_A8] == make_code(ROOK, BLACK)))
        img.castling &= ~CASTLE_BLACK_QUEEN;

    // En passant: only a target that a pawn of the side to move can take on.
    size_t ep = i + 1;
    size_t field_end;  // last character of the en-passant field
    if (fen[ep] == '\0') return true;
    if (fen[ep] == '-') {
        field_end = ep;
    } else {
        if (fen[ep + 1] == '\0') return true;
        field_end = ep + 1;
        char letter = fen[ep], digit = fen[ep + 1];
        if (letter >= 'a' && letter <= 'h' &&
            ((digit == '6' && img.side == WHITE) || (digit == '3' && img.side == BLACK))) {
            int f = letter - 'a';
            int from_rank = img.side == WHITE ? 4 : 3;
            uint8_t pawn = make_code(PAWN, img.side);
            // The double step must be there too: the enemy pawn in front of
            // the target, the target and the square it came from empty.
            // Generation and unmake trust the file, so a text from outside
            // must not name one that no double step made.
            const int forward = img.side == WHITE ? 1 : -1;
            const int target_rank = from_rank + forward;
            const bool double_step =
                b[make_square(from_rank, f)] == make_code(PAWN, img.side ^ 1) &&
                b[make_square(target_rank, f)] == EMPTY &&
                b[make_square(target_rank + forward, f)] == EMPTY;
            if (double_step && ((f > 0 && b[make_square(from_rank, f - 1)] == pawn) ||
                                (f < 7 && b[make_square(from_rank, f + 1)] == pawn)))
                img.ep_file = uint8_t(f + 1);
        }
    }

    // Halfmove clock: digits two characters after the en-passant field.
    if (fen[field_end + 1] != '\0' && fen[field_end + 2] >= '0' && fen[field_end + 2] <= '9') {
        uint16_t clock = 0;
        for (size_t k = field_end + 2; fen[k] >= '0' && fen[k] <= '9'; ++k)
            clock = uint16_t(clock * 10 + (fen[k] - '0'));
        img.halfmove = clock;
    }
    return true;
}

// Whether a man of colour `by` attacks `square` on the image's board. The
// attack tables cover the pieces; pawns are probed directly.
bool image_square_attacked(const uint8_t* squares, uint8_t square, int by) {
    const int ahead = by == WHITE ? -1 : 1;  // pawns of `by` stand one rank behind the square
    for (int df = -1; df <= 1; df += 2) {
        const int sq = square + ahead * 16 + df;
        if (on_board(sq) && squares[sq] == make_code(PAWN, by)) return true;
    }
    for (int from = 0; from < 128; ++from) {
        if (!on_board(from) || squares[from] == EMPTY || colour_of(squares[from]) != by) continue;
        const int t = type_of(squares[from]);
        if (t == PAWN || !(attack_mask[square - from + DELTA_BIAS] & (1 << t))) continue;
        if (!is_slider[t]) return true;
        const int step = ray_step[from - square + DELTA_BIAS];
        const int n = ray_length[from - square + DELTA_BIAS];
        int sq = square;
        bool clear = true;
        for (int i = 1; i < n && clear; ++i) {
            sq += step;
            clear = squares[sq] == EMPTY;
        }
        if (clear) return true;
    }
    return false;
}

// The text with its fields one blank apart: leading blanks and tabs dropped,
// every run of blanks and tabs made one blank. Interfaces may put any white
// space between the fields, and the reader takes them at fixed offsets.
std::string single_spaced(const char* fen) {
    std::string text;
    bool in_run = true;  // leading white space is dropped
    for (const char* p = fen; *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\t') {
            if (!in_run) text += ' ';
            in_run = true;
        } else {
            text += *p;
            in_run = false;
        }
    }
    return text;
}

}  // namespace

bool load_fen(const char* fen, bool refuse_king_in_check) {
    FenImage img;
    if (!read_fen(single_spaced(fen).c_str(), img)) return false;
    // The side that has just moved cannot have left its king in check: such a
    // position would let the first move take the king and break the lists.
    for (int sq = 0; sq < 128 && refuse_king_in_check; ++sq)
        if (on_board(sq) && img.squares[sq] == make_code(KING, img.side ^ 1) &&
            image_square_attacked(img.squares, uint8_t(sq), img.side))
            return false;

    std::memcpy(board, img.squares, sizeof(board));
    halfmove_clock = img.halfmove;
    for (int c = 0; c < 2; ++c) {
        piece_count[c] = img.count[c];
        phase_weight_sum[c] = img.weight[c];
    }
    rebuild_piece_lists();
    side_to_move = img.side;
    PlyState& root = ply_record(0);
    root.castling = img.castling;
    root.ep_file = img.ep_file;
    rebuild_pawn_files();
    for (int c = 0; c < 2; ++c) king_ref[c] = KingRef{piece_list[c].tail(), &piece_list[c]};
    return true;
}
