#include "position/zobrist.h"

#include <random>

#include "position/board.h"

uint64_t piece_keys[12][8][8];
uint64_t ep_keys[9];
uint64_t castle_keys[16];
uint64_t square_keys[14][128];

void init_zobrist_keys() {
    reset_board();
    // A fresh generator with its default seed each time: every new game draws
    // the same keys. Each key is two consecutive 32-bit outputs, high first.
    std::mt19937 gen(KEY_SEED);
    auto draw = [&gen]() {
        uint64_t high = gen();
        uint64_t low = gen();
        return (high << 32) | low;
    };
    for (auto& code_keys : piece_keys)
        for (auto& file_keys : code_keys)
            for (auto& key : file_keys) key = draw();
    for (int code = 2; code < 14; ++code)
        for (int sq = 0; sq < 128; ++sq)
            if (on_board(sq))
                square_keys[code][sq] = piece_keys[code - 2][file_of(sq)][rank_of(sq)];
    ep_keys[0] = 0;
    for (int i = 1; i <= 8; ++i) ep_keys[i] = draw();
    castle_keys[0] = 0;
    for (int i = 1; i <= 15; ++i) castle_keys[i] = draw();
}

void init_hash_and_board() { init_zobrist_keys(); }

uint64_t compute_hash_key() {
    uint64_t k = 0;
    for (int side : {side_to_move, side_to_move ^ 1}) {
        const PieceList& list = piece_list[side];
        for (uint8_t n = list.head(); n != 0; n = list.next[n]) {
            uint8_t sq = list.square[n];
            k ^= square_key(board[sq], sq);
        }
    }
    if (side_to_move == BLACK) k = ~k;
    const PlyState& rec = current_record();
    return k ^ castle_keys[rec.castling] ^ ep_keys[rec.ep_file];
}

void update_hash_key(Move move, uint8_t from, bool flag) {
    const uint8_t to = move.to;
    const uint8_t flags = move.flags;
    const int s = side_to_move;
    const uint8_t p = board[to];
    const PlyState& rec = current_record();
    const PlyState& parent = ply_record(ply - 1);
    // The man that left from was the pawn when the move promoted.
    const uint8_t left = (flags & MOVE_PROMO_MASK) ? make_code(PAWN, s) : p;
    // The flag stands for new rights or a new en-passant file, never both:
    // a double step changes no rights, and a move that changes them sets no
    // en-passant file. Castling brings its new rights itself.
    const bool castles = flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN);
    const uint8_t new_rights = (flag || castles) ? rec.castling : parent.castling;
    const uint8_t new_ep = flag ? rec.ep_file : 0;
    hash_key = key_after_move(hash_key, flags, from, to, left, p, rec.captured, s, parent.castling,
                              new_rights, parent.ep_file, new_ep);
}
