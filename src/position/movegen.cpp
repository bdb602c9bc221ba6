// Pseudo-legal move generation. The moves are appended in a fixed order that
// perft, the root list and the picker's tie-breaking rely on: castling first,
// then the men of the side to move from the head of its piece list (pawns
// first, the king last), each man's moves in the order of its step table.
//
// The generators are written once per side to move and, for the pieces, once
// per type, so that colours, directions and ranks are constants; moves are
// written through a cursor into the caller's list.
#include "position/movegen.h"

#include <bit>
#include <cstring>

#include "position/attacks.h"
#include "position/ordering.h"

namespace {

// The most entries one man can add to a full move list: a queen in the middle
// of an empty board reaches 27 squares (a pawn at most 12, a knight or king 8).
// While a list has room for that many more, a man's moves are written without
// a bound check; closer to the end every append is checked, so a list never
// holds more than MAX_MOVES moves and keeps the first MAX_MOVES of the order.
constexpr int MOST_MOVES_OF_ONE_MAN = 27;

// A move is written as one 32-bit store: its bytes, lowest first, are the
// target, the slot, the flags and the order byte 0. `man` is the moving
// man's slot shifted into the second byte.
static_assert(std::endian::native == std::endian::little);
inline uint32_t man_bits(uint8_t slot) { return uint32_t(slot) << 8; }
inline void put(Move*& out, uint32_t man, int to, uint32_t flags) {
    const uint32_t value = man | uint8_t(to) | flags << 16;
    std::memcpy(out, &value, sizeof value);
    ++out;
}

// Appends unless `Bounded` and the list is full.
template <bool Bounded>
inline void append(Move*& out, const Move* end, uint32_t man, int to, uint32_t flags) {
    if constexpr (Bounded) {
        if (out >= end) return;
    }
    put(out, man, to, flags);
}

// True when the square is on the board and holds a man of the other colour
// than `side`.
template <int side>
inline bool holds_enemy(int square) {
    if (!on_board(square)) return false;
    const uint8_t code = board[square];
    return code != EMPTY && colour_of(code) != side;
}

// All moves of one piece of a given type, in the order of its step table.
template <bool Bounded, int side, int type>
inline void piece_moves_of(Move*& out, const Move* end, uint32_t man, int from) {
    constexpr int n = piece_dir_count[type];
    if constexpr (is_slider[type]) {
#pragma GCC unroll 8
        for (int i = 0; i < n; ++i) {
            const int d = piece_dirs[type][i];
            for (int to = from + d; on_board(to); to += d) {
                const uint8_t code = board[to];
                if (code == EMPTY) {
                    append<Bounded>(out, end, man, to, 0);
                    continue;
                }
                if (colour_of(code) != side) append<Bounded>(out, end, man, to, MOVE_CAPTURE);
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
                append<Bounded>(out, end, man, to, 0);
            else if (colour_of(code) != side)
                append<Bounded>(out, end, man, to, MOVE_CAPTURE);
        }
    }
}

// All moves of one man but castling and pawn moves.
template <bool Bounded, int side>
inline void piece_moves(Move*& out, const Move* end, uint32_t man, int from, int type) {
    switch (type) {
        case KNIGHT:
            piece_moves_of<Bounded, side, KNIGHT>(out, end, man, from);
            break;
        case BISHOP:
            piece_moves_of<Bounded, side, BISHOP>(out, end, man, from);
            break;
        case ROOK:
            piece_moves_of<Bounded, side, ROOK>(out, end, man, from);
            break;
        case QUEEN:
            piece_moves_of<Bounded, side, QUEEN>(out, end, man, from);
            break;
        case KING:
            piece_moves_of<Bounded, side, KING>(out, end, man, from);
            break;
        default:
            break;
    }
}

// The en-passant move of a pawn on `from`, if the current ply's file allows
// one. The file is set only when an enemy pawn stands beside the pawn that
// has just double-stepped, so neither square needs a look.
template <bool Bounded, int side>
inline void en_passant_move(Move*& out, const Move* end, uint32_t man, int from, int ep_file) {
    if (ep_file == 0) return;
    constexpr int fwd = side == WHITE ? 16 : -16;
    constexpr int ep_rank = side == WHITE ? 4 : 3;
    const int df = ep_file - 1 - file_of(from);
    if ((df == 1 || df == -1) && rank_of(from) == ep_rank)
        append<Bounded>(out, end, man, from + df + fwd, MOVE_EN_PASSANT | MOVE_CAPTURE);
}

template <bool Bounded, int side>
inline void pawn_moves(Move*& out, const Move* end, uint32_t man, int from, int ep_file) {
    constexpr int fwd = side == WHITE ? 16 : -16;
    constexpr int cap1 = side == WHITE ? 17 : -17;
    constexpr int cap2 = side == WHITE ? 15 : -15;
    constexpr int promo_rank = side == WHITE ? 6 : 1;
    constexpr int start_rank = side == WHITE ? 1 : 6;
    const int rank = rank_of(from);

    if (rank == promo_rank) {
        // Each promotion piece in turn: queen, knight, rook, bishop; for each
        // the two captures, then the push.
        const bool take1 = holds_enemy<side>(from + cap1);
        const bool take2 = holds_enemy<side>(from + cap2);
        const bool push = board[from + fwd] == EMPTY;
        for (uint32_t p = PROMO_QUEEN; p <= PROMO_BISHOP; ++p) {
            if (take1) append<Bounded>(out, end, man, from + cap1, MOVE_CAPTURE | p);
            if (take2) append<Bounded>(out, end, man, from + cap2, MOVE_CAPTURE | p);
            if (push) append<Bounded>(out, end, man, from + fwd, p);
        }
        return;
    }

    if (holds_enemy<side>(from + cap1)) append<Bounded>(out, end, man, from + cap1, MOVE_CAPTURE);
    if (holds_enemy<side>(from + cap2)) append<Bounded>(out, end, man, from + cap2, MOVE_CAPTURE);
    if (board[from + fwd] == EMPTY) {
        append<Bounded>(out, end, man, from + fwd, 0);
        if (rank == start_rank && board[from + 2 * fwd] == EMPTY)
            append<Bounded>(out, end, man, from + 2 * fwd, 0);
    }
    en_passant_move<Bounded, side>(out, end, man, from, ep_file);
}

// The captures of one pawn, a queen promotion by push, and en passant.
template <int side>
inline void pawn_captures(Move*& out, uint32_t man, int from, int ep_file) {
    constexpr int fwd = side == WHITE ? 16 : -16;
    constexpr int cap1 = side == WHITE ? 17 : -17;
    constexpr int cap2 = side == WHITE ? 15 : -15;
    constexpr int promo_rank = side == WHITE ? 6 : 1;
    const uint32_t promo = rank_of(from) == promo_rank ? PROMO_QUEEN : 0;

    if (holds_enemy<side>(from + cap1)) put(out, man, from + cap1, MOVE_CAPTURE | promo);
    if (holds_enemy<side>(from + cap2)) put(out, man, from + cap2, MOVE_CAPTURE | promo);
    if (promo && board[from + fwd] == EMPTY) put(out, man, from + fwd, PROMO_QUEEN);
    en_passant_move<false, side>(out, nullptr, man, from, ep_file);
}

// The captures of one piece of a given type, in the order of its step table.
template <int side, int type>
inline void piece_captures_of(Move*& out, uint32_t man, int from) {
    constexpr int n = piece_dir_count[type];
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i) {
        const int d = piece_dirs[type][i];
        int to = from + d;
        if constexpr (is_slider[type]) {
            while (on_board(to) && board[to] == EMPTY) to += d;
        }
        if (holds_enemy<side>(to)) put(out, man, to, MOVE_CAPTURE);
    }
}

template <int side>
inline void piece_captures(Move*& out, uint32_t man, int from, int type) {
    switch (type) {
        case KNIGHT:
            piece_captures_of<side, KNIGHT>(out, man, from);
            break;
        case BISHOP:
            piece_captures_of<side, BISHOP>(out, man, from);
            break;
        case ROOK:
            piece_captures_of<side, ROOK>(out, man, from);
            break;
        case QUEEN:
            piece_captures_of<side, QUEEN>(out, man, from);
            break;
        case KING:
            piece_captures_of<side, KING>(out, man, from);
            break;
        default:
            break;
    }
}

// No bound check in the capture generator: a man adds at most 8 captures (a
// pawn 3) and a list holds at most 32 men, so the list never passes MAX_MOVES.
template <int side>
int captures_as(Move* list) {
    Move* out = list;
    const int ep_file = current_record().ep_file;
    const PieceList& own = piece_list[side];
    for (uint8_t slot = own.head(); slot != 0; slot = own.next[slot]) {
        const int from = own.square[slot];
        const int type = type_of(board[from]);
        if (type == PAWN)
            pawn_captures<side>(out, man_bits(slot), from, ep_file);
        else
            piece_captures<side>(out, man_bits(slot), from, type);
    }
    return int(out - list);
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
    const uint32_t king = man_bits(king_ref[side].slot);
    // The king's own square is tested for attack at most once per call.
    int king_attacked = -1;
    auto king_safe = [&]() {
        if (king_attacked < 0) king_attacked = square_attacked(e, enemy) ? 1 : 0;
        return king_attacked == 0;
    };

    Move* out = list + *count;
    if ((rights & king_right) && board[f] == EMPTY && board[g] == EMPTY && king_safe() &&
        !square_attacked(f, enemy) && !square_attacked(g, enemy))
        put(out, king, g, MOVE_CASTLE_KING);
    // b1 (b8) needs only to be empty: the king never crosses it.
    if ((rights & queen_right) && board[d] == EMPTY && board[c] == EMPTY && board[b] == EMPTY &&
        king_safe() && !square_attacked(d, enemy) && !square_attacked(c, enemy))
        put(out, king, c, MOVE_CASTLE_QUEEN);
    *count = int(out - list);
}

void gen_pawn_moves(Move* list, int* count, uint8_t slot, const PieceList& own) {
    Move* out = list + *count;
    const Move* end = list + MAX_MOVES;
    const bool near_full = *count > MAX_MOVES - MOST_MOVES_OF_ONE_MAN;
    const int from = own.square[slot];
    const int ep_file = current_record().ep_file;
    if (side_to_move == WHITE) {
        if (near_full) [[unlikely]]
            pawn_moves<true, WHITE>(out, end, man_bits(slot), from, ep_file);
        else
            pawn_moves<false, WHITE>(out, end, man_bits(slot), from, ep_file);
    } else {
        if (near_full) [[unlikely]]
            pawn_moves<true, BLACK>(out, end, man_bits(slot), from, ep_file);
        else
            pawn_moves<false, BLACK>(out, end, man_bits(slot), from, ep_file);
    }
    *count = int(out - list);
}

void gen_pawn_captures(Move* list, int* count, uint8_t slot, const PieceList& own) {
    Move* out = list + *count;
    const int from = own.square[slot];
    const int ep_file = current_record().ep_file;
    if (side_to_move == WHITE)
        pawn_captures<WHITE>(out, man_bits(slot), from, ep_file);
    else
        pawn_captures<BLACK>(out, man_bits(slot), from, ep_file);
    *count = int(out - list);
}

template <int side>
[[gnu::always_inline]] inline int generate_moves_as(Move* list) {
    // Castling needs a right and the squares between king and rook empty;
    // gen_castling runs only when one side passes that much.
    int castling_count = 0;
    constexpr uint8_t base = side == WHITE ? SQ_A1 : SQ_A8;
    constexpr uint8_t king_right = side == WHITE ? CASTLE_WHITE_KING : CASTLE_BLACK_KING;
    constexpr uint8_t queen_right = side == WHITE ? CASTLE_WHITE_QUEEN : CASTLE_BLACK_QUEEN;
    const uint8_t rights = current_record().castling;
    if (((rights & king_right) && (board[base + 5] | board[base + 6]) == EMPTY) ||
        ((rights & queen_right) && (board[base + 1] | board[base + 2] | board[base + 3]) == EMPTY))
        gen_castling(list, &castling_count);
    Move* out = list + castling_count;
    const Move* const end = list + MAX_MOVES;
    const Move* const near_full = list + (MAX_MOVES - MOST_MOVES_OF_ONE_MAN);
    const int ep_file = current_record().ep_file;
    const PieceList& own = piece_list[side];
    for (uint8_t slot = own.head(); slot != 0; slot = own.next[slot]) {
        const int from = own.square[slot];
        const int type = type_of(board[from]);
        const uint32_t man = man_bits(slot);
        if (out > near_full) [[unlikely]] {
            if (type == PAWN)
                pawn_moves<true, side>(out, end, man, from, ep_file);
            else
                piece_moves<true, side>(out, end, man, from, type);
        } else if (type == PAWN) {
            pawn_moves<false, side>(out, end, man, from, ep_file);
        } else {
            piece_moves<false, side>(out, end, man, from, type);
        }
    }
    return int(out - list);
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
    const int count = side_to_move == WHITE ? captures_as<WHITE>(list) : captures_as<BLACK>(list);
    score_captures(list, count);
    return count;
}
