// Zobrist keys of the position.
#pragma once

#include <cstdint>

#include "position/types.h"

constexpr uint32_t KEY_SEED = 5489;

extern uint64_t piece_keys[12][8][8];  // [code - 2][file][rank]
extern uint64_t ep_keys[9];            // by en-passant file + 1; entry 0 is 0
extern uint64_t castle_keys[16];       // by rights nibble; entry 0 is 0

// piece_keys again, by code and 0x88 square: rows 0 and 1 (EMPTY and the
// unused code 1) and the entries of off-board squares are 0. Drawn with
// piece_keys; the key update reads this copy, where a man is one shift and
// one addition away and an empty square needs no test.
extern uint64_t square_keys[14][128];

// Key of a man (code 2..13, or 0 for none) on a square.
inline uint64_t square_key(uint8_t code, uint8_t sq) { return square_keys[code][sq]; }

// The key after a move of `mover`'s man `left` from `from` to `to`, where
// `arrived` now stands (the new piece of a promotion) and `captured` stood
// (0 for none and for en passant), with the rights and en-passant files of
// the parent (old) and of the new position. Equal rights cancel and
// ep_keys[0] is 0, so only what changed goes into the key.
inline uint64_t key_after_move(uint64_t key, uint8_t flags, uint8_t from, uint8_t to, uint8_t left,
                               uint8_t arrived, uint8_t captured, int mover, uint8_t old_rights,
                               uint8_t new_rights, uint8_t old_ep, uint8_t new_ep) {
    uint64_t k = key ^ square_key(left, from) ^ square_key(arrived, to) ^ square_key(captured, to);
    if (flags & (MOVE_EN_PASSANT | MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN)) [[unlikely]] {
        if (flags & MOVE_EN_PASSANT) {
            const uint8_t victim = mover == WHITE ? to - 16 : to + 16;
            k ^= square_key(make_code(PAWN, mover ^ 1), victim);
        } else {
            const uint8_t rook = make_code(ROOK, mover);
            const uint8_t base = mover == WHITE ? 0 : 112;
            if (flags & MOVE_CASTLE_KING)
                k ^= square_key(rook, base + 7) ^ square_key(rook, base + 5);
            else
                k ^= square_key(rook, base + 0) ^ square_key(rook, base + 3);
        }
    }
    // NOT for the side to move.
    return ~k ^ castle_keys[old_rights] ^ castle_keys[new_rights] ^ ep_keys[old_ep] ^
           ep_keys[new_ep];
}

void init_zobrist_keys();
void init_hash_and_board();
uint64_t compute_hash_key();
void update_hash_key(Move move, uint8_t from, bool flag);
