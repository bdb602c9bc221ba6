// The position: the 0x88 board, one linked piece list per colour, the king
// references, the per-ply records and the scalar position state.
#pragma once

#include <cstdint>

#include "position/types.h"

// One side's men as a doubly linked list in byte arrays. Slot 0 is the
// sentinel: next[0] is the head, prev[0] the tail. A man keeps its slot while
// it stays on the board; moves name men by slot. Padded to 128 bytes, so
// that piece_list[colour] is a shift away from piece_list.
struct PieceList {
    uint8_t square[34];
    uint8_t prev[33];
    uint8_t next[33];
    uint8_t used;
    uint8_t count;

    PieceList() { clear(); }

    void clear() {
        std::memset(square, 0, sizeof(square));
        std::memset(prev, 0, sizeof(prev));
        std::memset(next, 0, sizeof(next));
        used = 0;
        count = 0;
    }
    uint8_t head() const { return next[0]; }
    uint8_t tail() const { return prev[0]; }

    // A new man gets slot used + 1 while fewer than 32 slots are handed out;
    // a full list silently leaves the man unlisted.
    void append(uint8_t sq) {
        if (used > MAX_LIST_SLOTS - 1) return;
        uint8_t n = ++used;
        ++count;
        uint8_t old_tail = prev[0];
        square[n] = sq;
        prev[n] = old_tail;
        next[n] = 0;
        next[old_tail] = n;
        prev[0] = n;
    }
    void prepend(uint8_t sq) {
        if (used > MAX_LIST_SLOTS - 1) return;
        uint8_t n = ++used;
        ++count;
        uint8_t old_head = next[0];
        square[n] = sq;
        next[n] = old_head;
        prev[n] = 0;
        prev[old_head] = n;
        next[0] = n;
    }
    // The node keeps its own links, so relink (in reverse order of the
    // unlinks) can put it back in the same place.
    void unlink(uint8_t slot) {
        next[prev[slot]] = next[slot];
        prev[next[slot]] = prev[slot];
        --count;
    }
    void relink(uint8_t slot) {
        next[prev[slot]] = slot;
        prev[next[slot]] = slot;
        ++count;
    }
    // Moves node to just before anchor; count is unchanged.
    void move_before(uint8_t node, uint8_t anchor) {
        if (node == anchor) return;
        next[prev[node]] = next[node];
        prev[next[node]] = prev[node];
        uint8_t before = prev[anchor];
        next[before] = node;
        prev[node] = before;
        next[node] = anchor;
        prev[anchor] = node;
    }
    // Stable exchange sort on the links; comparator(a, b) is given the
    // squares of two neighbours and says whether they must be exchanged.
    void sort(bool (*comparator)(uint8_t square_a, uint8_t square_b));
};

struct KingRef {
    uint8_t slot;
    PieceList* list;
};

// Position globals.
extern uint8_t board[137];  // entries off the board, and 128..136, are always 0
extern PieceList piece_list[2];
extern KingRef king_ref[2];
extern int32_t side_to_move;
extern int32_t ply;
extern PlyState ply_state[MAX_PLY + PRE_ROOT_PLIES];
extern uint64_t hash_key;
extern uint16_t halfmove_clock;
extern uint64_t nodes;
extern int32_t piece_count[2];
extern int32_t phase_weight_sum[2];

// Orders the piece lists only: knights (39) before bishops (41).
extern const int16_t sort_value[7];
extern const uint8_t phase_weight[7];

// The record of ply p (0..99); the four records before ply 0 hold the
// records of earlier game plies.
inline PlyState& ply_record(int p) { return ply_state[p + PRE_ROOT_PLIES]; }
inline PlyState& current_record() { return ply_state[ply + PRE_ROOT_PLIES]; }

// king_ref[colour].list is always &piece_list[colour]; reading the list
// directly saves following the pointer.
inline uint8_t king_square(int colour) { return piece_list[colour].square[king_ref[colour].slot]; }

void set_start_position();
void reset_board();
void rebuild_piece_lists();
bool piece_value_greater(uint8_t square_a, uint8_t square_b);
