// The engine's small vocabulary: squares, colours, piece codes, the move
// record and the per-ply position record, with their named constants.
#pragma once

#include <cstdint>
#include <cstring>

// Squares use 0x88 numbering: rank * 16 + file, a1 = 0, h8 = 119.
constexpr uint8_t OFFBOARD_MASK = 0x88;
constexpr int DELTA_BIAS = 120;

inline constexpr bool on_board(int square) { return (square & OFFBOARD_MASK) == 0; }
inline constexpr int file_of(int square) { return square & 7; }
inline constexpr int rank_of(int square) { return square >> 4; }
inline constexpr uint8_t make_square(int rank, int file) { return uint8_t(rank * 16 + file); }

// Named squares that the castling and shelter code needs.
constexpr uint8_t SQ_A1 = 0, SQ_B1 = 1, SQ_C1 = 2, SQ_D1 = 3, SQ_E1 = 4, SQ_F1 = 5, SQ_G1 = 6,
                  SQ_H1 = 7;
constexpr uint8_t SQ_A8 = 112, SQ_B8 = 113, SQ_C8 = 114, SQ_D8 = 115, SQ_E8 = 116, SQ_F8 = 117,
                  SQ_G8 = 118, SQ_H8 = 119;

// Colours and piece types. A man's code is type * 2 + colour.
constexpr int BLACK = 0;
constexpr int WHITE = 1;

constexpr int KING = 1;
constexpr int QUEEN = 2;
constexpr int ROOK = 3;
constexpr int BISHOP = 4;
constexpr int KNIGHT = 5;
constexpr int PAWN = 6;

constexpr uint8_t EMPTY = 0;

inline constexpr uint8_t make_code(int type, int colour) { return uint8_t(type * 2 + colour); }
inline constexpr int type_of(uint8_t code) { return code >> 1; }
inline constexpr int colour_of(uint8_t code) { return code & 1; }

// Move flags (byte 2 of a move).
constexpr uint8_t MOVE_PROMO_MASK = 0x07;
constexpr uint8_t PROMO_QUEEN = 1;
constexpr uint8_t PROMO_KNIGHT = 2;
constexpr uint8_t PROMO_ROOK = 3;
constexpr uint8_t PROMO_BISHOP = 4;
constexpr uint8_t MOVE_CAPTURE = 0x10;
constexpr uint8_t MOVE_CASTLE_KING = 0x20;
constexpr uint8_t MOVE_CASTLE_QUEEN = 0x40;
constexpr uint8_t MOVE_EN_PASSANT = 0x80;
constexpr uint8_t NO_MOVE_FLAGS = 0xff;

// Piece type of each promotion code (index 0 = no promotion).
constexpr int PROMO_TYPE[5] = {0, QUEEN, KNIGHT, ROOK, BISHOP};

// Castling rights nibble.
constexpr uint8_t CASTLE_WHITE_KING = 1;
constexpr uint8_t CASTLE_WHITE_QUEEN = 2;
constexpr uint8_t CASTLE_BLACK_KING = 4;
constexpr uint8_t CASTLE_BLACK_QUEEN = 8;

// Sizes.
constexpr int MAX_MOVES = 256;
constexpr int MAX_PLY = 100;
constexpr int PRE_ROOT_PLIES = 4;
constexpr int MAX_LIST_SLOTS = 32;

// One move-list entry: four bytes, lowest first. The moving man is named by
// its slot in its side's piece list, not by its origin square.
struct Move {
    uint8_t to;
    uint8_t slot;
    uint8_t flags;
    uint8_t order;  // ordering key; never part of a comparison
};
static_assert(sizeof(Move) == 4);

// Two moves are the same move when target, slot and flags agree; the order
// byte never takes part. This is the only comparison of moves: a plain ==
// on the whole 32-bit value would let the order byte decide.
inline bool same_move(Move a, Move b) {
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return ((x ^ y) & 0x00ffffffu) == 0;
}
bool operator==(Move, Move) = delete;
bool operator!=(Move, Move) = delete;

inline constexpr Move make_move_value(uint8_t to, uint8_t slot, uint8_t flags) {
    return Move{to, slot, flags, 0};
}

// How the position at one ply was reached and what is needed to take the
// move back.
struct PlyState {
    uint8_t captured;       // code of the man taken (0 also for en passant)
    uint8_t captured_slot;  // its slot in its list; 0 when not listed
    uint8_t from;           // origin square of the move
    uint8_t castling;       // rights in force at this ply
    uint8_t rook_slot;      // slot of the rook a castling move moved
    uint8_t ep_file;        // file + 1 of a double step beside an enemy pawn, else 0
    uint8_t promo_next;     // slot that followed a promoting pawn
    uint16_t halfmove;      // halfmove clock before the move
    uint8_t to;             // target square; 0xff while a null move is searched from here
    int16_t saved_mg;       // score halves saved by whoever makes moves from this ply
    int16_t saved_eg;
};
static_assert(sizeof(PlyState) == 16);
