// The static evaluation: the incremental material and square sums plus the
// pawn, king-safety and trapped-rook terms, a few recognised endgames, the
// bishop pair, blended by game phase. The terms are added up in locals; the
// sums themselves are left as they are.
#include "eval/evaluate.h"

#include <cstdint>

#include "eval/material.h"
#include "eval/pawns.h"
#include "position/board.h"
#include "position/pawn_files.h"

namespace {

template <int colour>
inline bool holds_man_of(uint8_t square) {
    const uint8_t code = board[square];
    return code != EMPTY && colour_of(code) == colour;
}

// The two men just before the king in a list of exactly three are knights.
bool two_knights(int colour) {
    const PieceList& list = piece_list[colour];
    const uint8_t first = list.prev[king_ref[colour].slot];
    const uint8_t second = list.prev[first];
    if (first == 0 || second == 0) return false;
    return type_of(board[list.square[first]]) == KNIGHT &&
           type_of(board[list.square[second]]) == KNIGHT;
}

template <int colour>
int shelter_class() {
    constexpr int fwd = colour == WHITE ? 16 : -16;
    const int king = king_square(colour);
    // A king on the two ranks farthest from home has no shelter to speak of.
    if (!on_board(uint8_t(king + 2 * fwd))) return 7;

    int centre = king + fwd;
    if (file_of(king) == 0)
        centre += 1;
    else if (file_of(king) == 7)
        centre -= 1;

    int front = 0;
    int cover = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        const bool near = holds_man_of<colour>(uint8_t(centre + dx));
        const bool far = holds_man_of<colour>(uint8_t(centre + dx + fwd));
        front += near;
        cover += near || far;
    }

    const bool centre_own = holds_man_of<colour>(uint8_t(centre));
    const bool behind_centre_own = holds_man_of<colour>(uint8_t(centre + fwd));
    switch (front) {
        case 3:
            return 0;
        case 2:
            if (centre_own) return cover == 3 ? 1 : 3;
            return behind_centre_own ? 2 : 6;
        case 1:
            if (centre_own) return cover <= 1 ? 5 : 3;
            return behind_centre_own ? 3 : 7;
        default:
            return cover == 3 ? 3 : cover == 2 ? 5 : 7;
    }
}

// The middlegame term eval_king_safety adds, in the colour's favour.
template <int colour>
int king_safety_term() {
    constexpr int other = colour ^ 1;
    // Without heavy enough attacking material the king is left alone.
    if (phase_weight_sum[other] - piece_count[other] <= 7) return 0;

    const uint8_t king = king_square(colour);
    int term = phase_weight_sum[other] * (1 - shelter_class<colour>()) / 3;
    const int king_file = file_of(king);
    if (king_file == 3 || king_file == 4) term -= 75;  // uncastled in the centre

    // Enemy pieces near the king; the list holds every pawn before every
    // piece, so the walk from the king stops at the first pawn.
    int count = 0;
    int weight = 0;
    const PieceList& list = piece_list[other];
    for (uint8_t slot = list.prev[king_ref[other].slot]; slot != 0; slot = list.prev[slot]) {
        const uint8_t sq = list.square[slot];
        const int type = type_of(board[sq]);
        if (type == PAWN) break;
        const int d = distance(sq, king);
        if (d > 3) continue;
        ++count;
        weight += (d == 3 || type == BISHOP || type == KNIGHT) ? 1 : 2;
    }

    const int pen = 40 * weight * weight;
    constexpr uint8_t own_rights = colour == WHITE ? (CASTLE_WHITE_KING | CASTLE_WHITE_QUEEN)
                                                   : (CASTLE_BLACK_KING | CASTLE_BLACK_QUEEN);
    const bool rights = (current_record().castling & own_rights) != 0;
    int penalty;
    if (count == 1)
        penalty = rights ? 0 : pen / 2;
    else
        penalty = rights ? pen / 2 : pen;
    return term - penalty;
}

// The middlegame term eval_trapped_rooks adds, in the colour's favour.
template <int colour>
int trapped_rook_term() {
    // Squares on the colour's back rank, by file.
    constexpr int base = colour == WHITE ? 0 : 112;
    constexpr uint8_t rook = make_code(ROOK, colour);
    const uint8_t king = king_square(colour);
    if (rank_of(king) != rank_of(base)) return 0;  // only a king on its back rank shuts a rook in

    // A rook shut in the corner by its own king, with a pawn on its file.
    auto shut_in = [&](int rook_file) {
        return board[base + rook_file] == rook && pawn_front[rook_file + 1][colour] != 0;
    };
    bool trapped = false;
    switch (file_of(king)) {
        case 6:  // g
            trapped = shut_in(7);
            break;
        case 5:  // f
            trapped = shut_in(7) || shut_in(6);
            break;
        case 1:  // b
            trapped = shut_in(0);
            break;
        case 2:  // c
            trapped = shut_in(0) || shut_in(1);
            break;
        default:
            break;
    }
    return trapped ? -TRAPPED_ROOK_PENALTY : 0;
}

}  // namespace

int king_shelter_class(int colour) {
    return colour == WHITE ? shelter_class<WHITE>() : shelter_class<BLACK>();
}

void eval_king_safety(int colour) {
    mg_score = int16_t(colour == WHITE ? mg_score + king_safety_term<WHITE>()
                                       : mg_score - king_safety_term<BLACK>());
}

void eval_trapped_rooks(int colour) {
    mg_score = int16_t(colour == WHITE ? mg_score + trapped_rook_term<WHITE>()
                                       : mg_score - trapped_rook_term<BLACK>());
}

int count_piece_pair(uint8_t code) {
    const int colour = colour_of(code);
    const PieceList& list = piece_list[colour];
    // Pieces stand after every pawn in the list: the walk from the king ends
    // at the first pawn.
    uint8_t slot = list.prev[king_ref[colour].slot];
    while (slot != 0) {
        const uint8_t man = board[list.square[slot]];
        if (man == code) break;
        if (type_of(man) == PAWN) return 0;
        slot = list.prev[slot];
    }
    if (slot == 0) return 0;
    // Men of one type stand together in the list. The sentinel (slot 0) is
    // no man: its square entry must not be read as one.
    const uint8_t before = list.prev[slot];
    return before != 0 && board[list.square[before]] == code ? 2 : 1;
}

int evaluate() {
    PlyState& record = current_record();
    record.saved_mg = mg_score;
    record.saved_eg = eg_score;

    // The terms are summed apart and wrapped to 16 bits once, which is the
    // same as wrapping every addition; mg_score and eg_score stay as they are.
    const TermPair white_pawns = pawn_terms<WHITE>();
    const TermPair black_pawns = pawn_terms<BLACK>();
    int16_t mg = int16_t(mg_score + white_pawns.mg - black_pawns.mg + king_safety_term<WHITE>() -
                         king_safety_term<BLACK>() + trapped_rook_term<WHITE>() -
                         trapped_rook_term<BLACK>());
    int16_t eg = int16_t(eg_score + white_pawns.eg - black_pawns.eg);

    const int w_white = phase_weight_sum[WHITE];
    const int w_black = phase_weight_sum[BLACK];
    const int phase = w_black + w_white + 2 - piece_count[BLACK] - piece_count[WHITE];

    if (phase == 3 && (w_white == 4 || w_black == 4)) {
        // One minor piece and nothing but pawns besides.
        if (piece_count[WHITE] + piece_count[BLACK] == 3) {
            mg = eg = 0;  // a lone minor cannot mate
        } else if (w_white == 1 && w_black == 4) {
            eg = int16_t(eg + PAWN_VS_MINOR_EG_BONUS);  // the minor cannot win
        } else if (w_black == 1 && w_white == 4) {
            eg = int16_t(eg - PAWN_VS_MINOR_EG_BONUS);
        }
    } else if (phase == 6) {
        // Two knights cannot force mate on a bare king.
        if (w_black == 8 && piece_count[BLACK] == 3 && w_white == 0) {
            if (two_knights(BLACK)) mg = eg = 0;
        } else if (w_white == 8 && piece_count[WHITE] == 3 && w_black == 0) {
            if (two_knights(WHITE)) mg = eg = 0;
        }
    }

    if (count_piece_pair(make_code(BISHOP, WHITE)) == 2) {
        mg = int16_t(mg + BISHOP_PAIR_BONUS);
        eg = int16_t(eg + BISHOP_PAIR_BONUS);
    }
    if (count_piece_pair(make_code(BISHOP, BLACK)) == 2) {
        mg = int16_t(mg - BISHOP_PAIR_BONUS);
        eg = int16_t(eg - BISHOP_PAIR_BONUS);
    }

    const int32_t mg32 = mg;
    const int32_t eg32 = eg;
    const int score = ((mg32 - eg32) * phase + eg32 * PHASE_DIVISOR) / PHASE_DIVISOR;
    return side_to_move == BLACK ? score : -score;
}
