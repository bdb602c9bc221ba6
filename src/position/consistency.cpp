/*
 * Recomputes the position from the board and compares it with every incrementally kept value:
 * board codes, side and ply, men and phase weight per colour, the piece lists and king references,
 * the pawn-file tables, the hash key and, on request, the score halves. position_inconsistency
 * stops at the first disagreement and returns a line naming the field with the expected and the
 * found value; an empty string means all agree. The helpers in the anonymous namespace only format
 * these lines.
 */
#include "position/consistency.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "eval/material.h"
#include "position/board.h"
#include "position/pawn_files.h"
#include "position/zobrist.h"

namespace {

// printf-style field name; std::string concatenation trips a false
// -Wrestrict warning of GCC 12 at -O3.
__attribute__((format(printf, 1, 2))) std::string field_name(const char* format, ...) {
    // vsnprintf cuts longer names at 159 characters.
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

std::string mismatch(const char* field, long long expected, long long got) {
    char text[200];
    std::snprintf(text, sizeof(text), "%s: expected %lld, got %lld", field, expected, got);
    return text;
}

std::string mismatch(const std::string& field, long long expected, long long got) {
    return mismatch(field.c_str(), expected, got);
}

std::string key_mismatch(uint64_t expected, uint64_t got) {
    char text[200];
    std::snprintf(text, sizeof(text), "hash_key: expected %016" PRIx64 ", got %016" PRIx64,
                  expected, got);
    return text;
}

const char* colour_name(int c) { return c == WHITE ? "white" : "black"; }

// One list against the board: links, membership, count, order and the king.
std::string check_list(int c) {
    // Walks from the head, checking each slot's back link, square and owner, and records each
    // square and value for the checks that follow.
    const PieceList& list = piece_list[c];
    bool listed[128] = {};
    int chain = 0;
    int values[MAX_LIST_SLOTS + 1];
    uint8_t prev = 0;
    for (uint8_t n = list.head(); n != 0; n = list.next[n]) {
        std::string field = field_name("%s list slot %d", colour_name(c), n);
        if (n > list.used) return mismatch(field_name("%s handed out", field.c_str()), 1, 0);
        // Bounds the walk, so a cycle in the next links is reported instead of looping forever.
        if (chain >= MAX_LIST_SLOTS)
            return mismatch(field_name("%s list length", colour_name(c)), MAX_LIST_SLOTS,
                            chain + 1);
        if (list.prev[n] != prev)
            return mismatch(field_name("%s prev link", field.c_str()), prev, list.prev[n]);
        uint8_t sq = list.square[n];
        if (!on_board(sq) || board[sq] == EMPTY || colour_of(board[sq]) != c)
            return mismatch(field_name("%s square holds own man, square", field.c_str()), sq,
                            board[sq & 0x7f]);
        if (listed[sq]) return mismatch(field_name("%s duplicate square", field.c_str()), 0, sq);
        listed[sq] = true;
        values[chain++] = sort_value[type_of(board[sq])];
        prev = n;
    }
    if (list.tail() != prev)
        return mismatch(field_name("%s list tail", colour_name(c)), prev, list.tail());
    if (list.count != chain)
        return mismatch(field_name("%s list count", colour_name(c)), chain, list.count);

    // Every man of the colour is listed, unless the list is full.
    for (int sq = 0; sq < 128; ++sq) {
        if (!on_board(sq) || board[sq] == EMPTY || colour_of(board[sq]) != c) continue;
        // A man may be unlisted only once all slots are handed out, since append then drops it
        // silently.
        if (!listed[sq] && list.used < MAX_LIST_SLOTS) {
            return mismatch(field_name("%s man on square %d listed", colour_name(c), sq), 1, 0);
        }
    }

    const KingRef& k = king_ref[c];
    if (k.list != &piece_list[c])
        return mismatch(field_name("%s king_ref list", colour_name(c)), c,
                        k.list == &piece_list[c ^ 1] ? c ^ 1 : -1);
    // An empty list fails here, as does a king that is not the last man.
    if (chain == 0 || list.tail() != k.slot)
        return mismatch(field_name("%s king slot at tail", colour_name(c)), k.slot, list.tail());
    if (board[list.square[k.slot]] != make_code(KING, c))
        return mismatch(field_name("%s code on king square", colour_name(c)), make_code(KING, c),
                        board[list.square[k.slot]]);

    // Ascending value from the head; only promoted pieces (never a pawn) may
    // stand out of order, in the block just before the king.
    int prefix = 1;
    while (prefix < chain - 1 && values[prefix] >= values[prefix - 1]) ++prefix;
    // prefix is the length of the leading non-decreasing run; every value after it, up to the king
    // at chain - 1, must be neither a pawn's nor a king's. Values 10, 39, 60, 39, 15000 pass with
    // prefix 3; 10, 39, 10, 15000 fail at position 2.
    for (int i = prefix; i < chain - 1; ++i) {
        if (values[i] == sort_value[PAWN] || values[i] == sort_value[KING]) {
            return mismatch(field_name("%s list order at position %d (value)", colour_name(c), i),
                            values[i - 1], values[i]);
        }
    }
    return "";
}

}  // namespace

// With check_scores false only the score halves are skipped.
std::string position_inconsistency(bool check_scores) {
    for (int sq = 0; sq < 137; ++sq) {
        // Squares off the board and the spare entries 128..136 must hold 0.
        if ((sq >= 128 || !on_board(sq)) && board[sq] != EMPTY)
            return mismatch(field_name("board off-board entry %d", sq), 0, board[sq]);
        if (sq < 128 && on_board(sq) && board[sq] != EMPTY &&
            (board[sq] < make_code(KING, BLACK) || board[sq] > make_code(PAWN, WHITE)))
            return mismatch(field_name("board code on square %d", sq), 0, board[sq]);
    }
    if (side_to_move != WHITE && side_to_move != BLACK)
        return mismatch("side_to_move", 1, side_to_move);
    if (ply < 0 || ply >= MAX_PLY) return mismatch("ply in range", 0, ply);

    int count[2] = {}, weight[2] = {};
    int16_t mg = 0, eg = 0;
    uint64_t key = 0;
    // One pass over the real squares rebuilds counts, phase weights, the piece part of the key and
    // both score halves, the halves with the same int16 wrapping as compute_material_pst.
    for (int sq = 0; sq < 128; ++sq) {
        if (!on_board(sq) || board[sq] == EMPTY) continue;
        uint8_t code = board[sq];
        int c = colour_of(code), t = type_of(code);
        ++count[c];
        weight[c] += phase_weight[t];
        key ^= piece_keys[code - 2][file_of(sq)][rank_of(sq)];
        int row = c == WHITE ? 7 - rank_of(sq) : rank_of(sq);
        int16_t vm = int16_t(material_mg[t] + pst[t - 1][0][row][file_of(sq)]);
        int16_t ve = int16_t(material_eg[t] + pst[t - 1][1][row][file_of(sq)]);
        mg = int16_t(c == WHITE ? mg + vm : mg - vm);
        eg = int16_t(c == WHITE ? eg + ve : eg - ve);
    }
    for (int c = 0; c < 2; ++c) {
        if (piece_count[c] != count[c])
            return mismatch(field_name("piece_count[%s]", colour_name(c)), count[c],
                            piece_count[c]);
        if (phase_weight_sum[c] != weight[c])
            return mismatch(field_name("phase_weight_sum[%s]", colour_name(c)), weight[c],
                            phase_weight_sum[c]);
    }
    for (int c : {WHITE, BLACK}) {
        std::string report = check_list(c);
        if (!report.empty()) return report;
    }

    // Per file and colour, rear is the lowest and front the highest relative rank (1..6) holding a
    // pawn, 7 and 0 when there is none; real files sit at index f + 1. White pawns on e2 and e4
    // give rear 1 and front 3.
    for (int f = 0; f < 8; ++f) {
        for (int c = 0; c < 2; ++c) {
            int rear = 7, front = 0;
            for (int r = 1; r <= 6; ++r) {
                uint8_t sq = make_square(c == WHITE ? r : 7 - r, f);
                if (board[sq] != make_code(PAWN, c)) continue;
                if (rear == 7) rear = r;
                front = r;
            }
            if (pawn_rear[f + 1][c] != rear)
                return mismatch(field_name("pawn_rear[%d][%s]", f + 1, colour_name(c)), rear,
                                pawn_rear[f + 1][c]);
            if (pawn_front[f + 1][c] != front)
                return mismatch(field_name("pawn_front[%d][%s]", f + 1, colour_name(c)), front,
                                pawn_front[f + 1][c]);
        }
    }
    for (int f : {0, 9}) {
        for (int c = 0; c < 2; ++c) {
            if (pawn_rear[f][c] != 7) return mismatch("pawn_rear sentinel", 7, pawn_rear[f][c]);
            if (pawn_front[f][c] != 0) return mismatch("pawn_front sentinel", 0, pawn_front[f][c]);
        }
    }

    const PlyState& rec = current_record();
    // Both are range-checked before they index castle_keys and ep_keys.
    if (rec.castling > 15) return mismatch("castling rights", 15, rec.castling);
    if (rec.ep_file > 8) return mismatch("ep_file", 8, rec.ep_file);
    // The side is folded in by complementing the piece part; since ~k ^ x equals ~(k ^ x), its
    // order against the castling and en passant keys does not change the key.
    if (side_to_move == BLACK) key = ~key;
    key ^= castle_keys[rec.castling] ^ ep_keys[rec.ep_file];
    if (hash_key != key) return key_mismatch(key, hash_key);

    if (check_scores) {
        if (mg_score != mg) return mismatch("mg_score", mg, mg_score);
        if (eg_score != eg) return mismatch("eg_score", eg, eg_score);
    }
    return "";
}
