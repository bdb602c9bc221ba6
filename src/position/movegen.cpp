// Pseudo-legal move generation. The moves are appended in a fixed order that
// perft, the root list and the picker's tie-breaking rely on: castling first,
// then the men of the side to move from the head of its piece list (pawns
// first, the king last), each man's moves in the order of its step table.
#include "position/movegen.h"

#include "position/attacks.h"
#include "position/ordering.h"

namespace {

// The most entries one man can add to a full move list: a queen in the middle
// of an empty board reaches 27 squares (a pawn at most 12, a knight or king 8).
// While a list has room for that many more, a man's moves are written without
// a bound check; closer to the end every append is checked, so a list never
// holds more than MAX_MOVES moves and keeps the first MAX_MOVES of the order.
constexpr int MOST_MOVES_OF_ONE_MAN = 27;

inline void put(Move* list, int& count, int to, uint8_t slot, uint8_t flags) {
    list[count++] = Move{uint8_t(to), slot, flags, 0};
}

// True when the square is on the board and holds a man of the other colour
// than `side`.
inline bool holds_enemy(int square, int side) {
    if (!on_board(square)) return false;
    uint8_t code = board[square];
    return code != EMPTY && colour_of(code) != side;
}

// All moves of one piece of a given type, in the order of its step table.
// `Bounded` adds the capacity check to every append; it is used only when
// the list is close to full.
template <bool Bounded, int side, int type>
inline void piece_moves_of(Move* list, int& count, uint8_t slot, int from) {
    auto append = [&](int to, uint8_t flags) {
        if constexpr (Bounded) {
            if (count >= MAX_MOVES) return;
        }
        put(list, count, to, slot, flags);
    };
    constexpr int n = piece_dir_count[type];
    if constexpr (is_slider[type]) {
#pragma GCC unroll 8
        for (int i = 0; i < n; ++i) {
            const int d = piece_dirs[type][i];
            for (int to = from + d; on_board(to); to += d) {
                const uint8_t code = board[to];
                if (code == EMPTY) {
                    append(to, 0);
                    continue;
                }
                if (colour_of(code) != side) append(to, MOVE_CAPTURE);
                break;
            }
        }
    } else {
#pragma GCC unroll 8
        for (int i = 0; i < n; ++i) {
            const int to = from + piece_dirs[type][i];
            if (!on_board(to)) continue;
            const uint8_t code = board[to];
            if (code == EMPTY)
                append(to, 0);
            else if (colour_of(code) != side)
                append(to, MOVE_CAPTURE);
        }
    }
}

// All moves of one man but castling and pawn moves.
template <bool Bounded, int side>
inline void piece_moves(Move* list, int& count, uint8_t slot, int from, int type) {
    switch (type) {
        case KNIGHT:
            piece_moves_of<Bounded, side, KNIGHT>(list, count, slot, from);
            break;
        case BISHOP:
            piece_moves_of<Bounded, side, BISHOP>(list, count, slot, from);
            break;
        case ROOK:
            piece_moves_of<Bounded, side, ROOK>(list, count, slot, from);
            break;
        case QUEEN:
            piece_moves_of<Bounded, side, QUEEN>(list, count, slot, from);
            break;
        case KING:
            piece_moves_of<Bounded, side, KING>(list, count, slot, from);
            break;
        default:
            break;
    }
}

template <bool Bounded, int side>
void pawn_moves(Move* list, int& count, uint8_t slot, const PieceList& own) {
    auto append = [&](int to, uint8_t flags) {
        if constexpr (Bounded) {
            if (count >= MAX_MOVES) return;
        }
        put(list, count, to, slot, flags);
    };
    const int from = own.square[slot];
    constexpr int fwd = side == WHITE ? 16 : -16;
    constexpr int cap1 = side == WHITE ? 17 : -17;
    constexpr int cap2 = side == WHITE ? 15 : -15;
    const int rank = rank_of(from);
    constexpr int promo_rank = side == WHITE ? 6 : 1;

    if (rank == promo_rank) {
        // Each promotion piece in turn: queen, knight, rook, bishop; for each
        // the two captures, then the push.
        const bool take1 = holds_enemy(from + cap1, side);
        const bool take2 = holds_enemy(from + cap2, side);
        const bool push = board[from + fwd] == EMPTY;
        for (uint8_t p = PROMO_QUEEN; p <= PROMO_BISHOP; ++p) {
            if (take1) append(from + cap1, uint8_t(MOVE_CAPTURE | p));
            if (take2) append(from + cap2, uint8_t(MOVE_CAPTURE | p));
            if (push) append(from + fwd, p);
        }
        return;
    }

    if (holds_enemy(from + cap1, side)) append(from + cap1, MOVE_CAPTURE);
    if (holds_enemy(from + cap2, side)) append(from + cap2, MOVE_CAPTURE);
    if (board[from + fwd] == EMPTY) {
        append(from + fwd, 0);
        constexpr int start_rank = side == WHITE ? 1 : 6;
        if (rank == start_rank && board[from + 2 * fwd] == EMPTY) append(from + 2 * fwd, 0);
    }
    // The en-passant file is set only when an enemy pawn stands beside the
    // pawn that has just double-stepped, so neither square needs a look.
    const int ep = current_record().ep_file;
    if (ep != 0) {
        const int df = ep - 1 - file_of(from);
        constexpr int ep_rank = side == WHITE ? 4 : 3;
        if ((df == 1 || df == -1) && rank == ep_rank)
            append(from + df + fwd, uint8_t(MOVE_EN_PASSANT | MOVE_CAPTURE));
    }
}

}  // namespace

void gen_castling(Move* list, int* count) {
    const uint8_t rights = current_record().castling;
    const int side = side_to_move;
    const int enemy = side ^ 1;
    const uint8_t king_right = side == WHITE ? CASTLE_WHITE_KING : CASTLE_BLACK_KING;
    const uint8_t queen_right = side == WHITE ? CASTLE_WHITE_QUEEN : CASTLE_BLACK_QUEEN;
    if ((rights & (king_right | queen_right)) == 0) return;

    // Squares of the back rank, relative to the a-file square of that rank.
    const uint8_t base = side == WHITE ? SQ_A1 : SQ_A8;
    const uint8_t e = base + 4, f = base + 5, g = base + 6, d = base + 3, c = base + 2,
                  b = base + 1;
    const uint8_t slot = king_ref[side].slot;
    // The king's own square is tested for attack at most once per call.
    int king_attacked = -1;
    auto king_safe = [&]() {
        if (king_attacked < 0) king_attacked = square_attacked(e, enemy) ? 1 : 0;
        return king_attacked == 0;
    };

    if ((rights & king_right) && board[f] == EMPTY && board[g] == EMPTY && king_safe() &&
        !square_attacked(f, enemy) && !square_attacked(g, enemy))
        put(list, *count, g, slot, MOVE_CASTLE_KING);
    // b1 (b8) needs only to be empty: the king never crosses it.
    if ((rights & queen_right) && board[d] == EMPTY && board[c] == EMPTY && board[b] == EMPTY &&
        king_safe() && !square_attacked(d, enemy) && !square_attacked(c, enemy))
        put(list, *count, c, slot, MOVE_CASTLE_QUEEN);
}

void gen_pawn_moves(Move* list, int* count, uint8_t slot, const PieceList& own) {
    const bool near_full = *count > MAX_MOVES - MOST_MOVES_OF_ONE_MAN;
    if (side_to_move == WHITE) {
        if (near_full) [[unlikely]]
            pawn_moves<true, WHITE>(list, *count, slot, own);
        else
            pawn_moves<false, WHITE>(list, *count, slot, own);
    } else {
        if (near_full) [[unlikely]]
            pawn_moves<true, BLACK>(list, *count, slot, own);
        else
            pawn_moves<false, BLACK>(list, *count, slot, own);
    }
}

void gen_pawn_captures(Move* list, int* count, uint8_t slot, const PieceList& own) {
    // No bound check: a man adds at most 8 captures here (a pawn 3) and a list
    // holds at most 32 men, so the capture list never passes MAX_MOVES.
    int n = *count;
    const int side = side_to_move;
    const int from = own.square[slot];
    const int fwd = side == WHITE ? 16 : -16;
    const int cap1 = side == WHITE ? 17 : -17;
    const int cap2 = side == WHITE ? 15 : -15;
    const int rank = rank_of(from);
    const uint8_t promo = rank == (side == WHITE ? 6 : 1) ? PROMO_QUEEN : 0;

    if (holds_enemy(from + cap1, side))
        put(list, n, from + cap1, slot, uint8_t(MOVE_CAPTURE | promo));
    if (holds_enemy(from + cap2, side))
        put(list, n, from + cap2, slot, uint8_t(MOVE_CAPTURE | promo));
    if (promo && board[from + fwd] == EMPTY) put(list, n, from + fwd, slot, PROMO_QUEEN);
    const int ep = current_record().ep_file;
    if (ep != 0) {
        const int df = ep - 1 - file_of(from);
        const int ep_rank = side == WHITE ? 4 : 3;
        if ((df == 1 || df == -1) && rank == ep_rank)
            put(list, n, from + df + fwd, slot, uint8_t(MOVE_EN_PASSANT | MOVE_CAPTURE));
    }
    *count = n;
}

template <int side>
int generate_moves_as(Move* list) {
    int count = 0;
    gen_castling(list, &count);
    const PieceList& own = piece_list[side];
    for (uint8_t slot = own.head(); slot != 0; slot = own.next[slot]) {
        const int from = own.square[slot];
        const int type = type_of(board[from]);
        if (count > MAX_MOVES - MOST_MOVES_OF_ONE_MAN) [[unlikely]] {
            if (type == PAWN)
                pawn_moves<true, side>(list, count, slot, own);
            else
                piece_moves<true, side>(list, count, slot, from, type);
        } else if (type == PAWN) {
            pawn_moves<false, side>(list, count, slot, own);
        } else {
            piece_moves<false, side>(list, count, slot, from, type);
        }
    }
    return count;
}

template int generate_moves_as<WHITE>(Move* list);
template int generate_moves_as<BLACK>(Move* list);

int generate_moves(Move* list, int mode, const Move* hash_move) {
    const int count =
        side_to_move == WHITE ? generate_moves_as<WHITE>(list) : generate_moves_as<BLACK>(list);
    if (mode == GEN_ORDER_CAPTURES)
        score_captures(list, count);
    else if (mode == GEN_ORDER_ALL)
        score_moves(list, count, hash_move);
    return count;
}

int gen_captures(Move* list) {
    // No bound check (see gen_pawn_captures): at most 8 captures per man.
    int count = 0;
    const int side = side_to_move;
    const PieceList& own = piece_list[side];
    for (uint8_t slot = own.head(); slot != 0; slot = own.next[slot]) {
        const int from = own.square[slot];
        const int type = type_of(board[from]);
        if (type == PAWN) {
            gen_pawn_captures(list, &count, slot, own);
            continue;
        }
        const int8_t* dirs = piece_dirs[type];
        const int n = piece_dir_count[type];
        if (is_slider[type]) {
            for (int i = 0; i < n; ++i) {
                const int d = dirs[i];
                int to = from + d;
                while (on_board(to) && board[to] == EMPTY) to += d;
                if (on_board(to) && colour_of(board[to]) != side)
                    put(list, count, to, slot, MOVE_CAPTURE);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const int to = from + dirs[i];
                if (holds_enemy(to, side)) put(list, count, to, slot, MOVE_CAPTURE);
            }
        }
    }
    score_captures(list, count);
    return count;
}
