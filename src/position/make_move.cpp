#include "position/make_move.h"

#include "eval/material.h"
#include "position/board.h"
#include "position/pawn_files.h"
#include "position/zobrist.h"

uint64_t key_history[200];
int8_t pawn_file_undo[MAX_PLY + PRE_ROOT_PLIES][6];

static constexpr uint8_t WHITE_RIGHTS = CASTLE_WHITE_KING | CASTLE_WHITE_QUEEN;
static constexpr uint8_t BLACK_RIGHTS = CASTLE_BLACK_KING | CASTLE_BLACK_QUEEN;

// Slot of the man on sq, walking the list from its head; 0 when unlisted.
static inline uint8_t find_slot(const PieceList& list, uint8_t sq) {
    for (uint8_t n = list.head(); n != 0; n = list.next[n])
        if (list.square[n] == sq) return n;
    return 0;
}

// Relative rank of a square for a colour.
static inline int relative_rank(uint8_t sq, int colour) {
    return colour == WHITE ? rank_of(sq) : 7 - rank_of(sq);
}

// A quiet pawn push from relative rank r0 to r1 on one file: no other pawn of
// the colour stands on r0..r1 of that file, so the rearmost and the foremost
// pawn move along with it when it was one of them and stay put otherwise. The
// same rule with r0 and r1 exchanged takes the push back.
static inline void push_pawn_file(int file, int colour, int r0, int r1) {
    int32_t& rear = pawn_rear[file + 1][colour];
    int32_t& front = pawn_front[file + 1][colour];
    if (rear == r0) rear = r1;
    if (front == r0) front = r1;
}

// Pawn captures, promotions and captures of pawns change the files of the
// target and the origin: the three entries are kept in the new ply's undo
// row for unmake_move and then rescanned from the board.
static inline void save_pawn_files(int8_t* undo, int to_file, int from_file, int s) {
    undo[0] = int8_t(pawn_rear[to_file + 1][s]);
    undo[1] = int8_t(pawn_front[to_file + 1][s]);
    undo[2] = int8_t(pawn_rear[from_file + 1][s]);
    undo[3] = int8_t(pawn_front[from_file + 1][s]);
    undo[4] = int8_t(pawn_rear[to_file + 1][s ^ 1]);
    undo[5] = int8_t(pawn_front[to_file + 1][s ^ 1]);
}
static inline void restore_pawn_files(const int8_t* undo, int to_file, int from_file, int s) {
    pawn_rear[to_file + 1][s ^ 1] = undo[4];
    pawn_front[to_file + 1][s ^ 1] = undo[5];
    pawn_rear[from_file + 1][s] = undo[2];
    pawn_front[from_file + 1][s] = undo[3];
    pawn_rear[to_file + 1][s] = undo[0];
    pawn_front[to_file + 1][s] = undo[1];
}

namespace {

// The castling rights that stay when a man leaves a square and when a man
// arrives on one. A right is kept only while its king and its rook stand on
// their first squares, so the man leaving e1 or a corner is that king or
// rook, and a man arriving on a corner that still has its right takes the
// rook there. Nothing arriving on e1 or e8 clears a right: a king captured
// there (in the capture search) keeps the rights as they are.
struct CastleKeep {
    uint8_t leave[128];
    uint8_t arrive[128];
};

constexpr CastleKeep make_castle_keep() {
    CastleKeep keep{};
    for (int sq = 0; sq < 128; ++sq) keep.leave[sq] = keep.arrive[sq] = 15;
    keep.leave[SQ_E1] = 15 & ~WHITE_RIGHTS;
    keep.leave[SQ_E8] = 15 & ~BLACK_RIGHTS;
    keep.leave[SQ_H1] = keep.arrive[SQ_H1] = 15 & ~CASTLE_WHITE_KING;
    keep.leave[SQ_A1] = keep.arrive[SQ_A1] = 15 & ~CASTLE_WHITE_QUEEN;
    keep.leave[SQ_H8] = keep.arrive[SQ_H8] = 15 & ~CASTLE_BLACK_KING;
    keep.leave[SQ_A8] = keep.arrive[SQ_A8] = 15 & ~CASTLE_BLACK_QUEEN;
    return keep;
}

constexpr CastleKeep castle_keep = make_castle_keep();

}  // namespace

// Castling moves its rook on the board and in the list, before the king
// leaves its square, and keeps the rook's slot in the record.
static inline void castle_rook(PlyState& rec, int s, uint8_t flags) {
    const uint8_t base = s == WHITE ? 0 : 112;
    const uint8_t rook_from = base + ((flags & MOVE_CASTLE_KING) ? 7 : 0);
    const uint8_t rook_to = base + ((flags & MOVE_CASTLE_KING) ? 5 : 3);
    PieceList& list = piece_list[s];
    const uint8_t rook_slot = find_slot(list, rook_from);
    rec.rook_slot = rook_slot;
    board[rook_to] = board[rook_from];
    board[rook_from] = EMPTY;
    list.square[rook_slot] = rook_to;
}

// The rights left after a move from `from` to `to`: the king's move clears
// both rights of its side, a rook leaving its corner and a rook taken on its
// corner clear that corner's right.
static inline uint8_t rights_after(uint8_t rights, uint8_t from, uint8_t to) {
    return rights & castle_keep.leave[from] & castle_keep.arrive[to];
}

// The en-passant file + 1 that a double step to `to` opens: only beside an
// enemy pawn; off-board cells beside an a- or h-file target are always empty.
static inline uint8_t double_step_ep_file(uint8_t to, int enemy) {
    const uint8_t enemy_pawn = make_code(PAWN, enemy);
    return board[to + 1] == enemy_pawn || board[to - 1] == enemy_pawn ? uint8_t(file_of(to) + 1)
                                                                      : 0;
}

int update_castling_for_move(Move move, uint8_t from) {
    PlyState& rec = current_record();
    const uint8_t before = ply_record(ply - 1).castling;
    const uint8_t rights = rights_after(rec.castling, from, move.to);
    rec.castling = rights;
    if (rights != before) halfmove_clock = 0;
    if (!(move.flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN))) return rights != before ? 1 : 0;
    castle_rook(rec, side_to_move, move.flags);
    halfmove_clock = 0;
    return 0;
}

int pawn_move_special(Move move, uint8_t from) {
    const uint8_t to = move.to;
    const int diff = to - from;
    if (diff == 32 || diff == -32) {
        const uint8_t ep_file = double_step_ep_file(to, side_to_move ^ 1);
        if (ep_file == 0) return 0;
        current_record().ep_file = ep_file;
        return 1;
    }
    if (move.flags & MOVE_EN_PASSANT) board[side_to_move == WHITE ? to - 16 : to + 16] = EMPTY;
    return 0;
}

// The steps of update_castling_for_move, pawn_move_special and
// update_hash_key are written out here with the position's scalars held in
// locals: every byte stored to the board or a list may alias them, and the
// compiler would otherwise load them again after each store. Written once
// per mover, so that everything that depends on the colour (lists, pawn
// codes, directions, ranks) is a constant. Always inlined: in the whole
// engine the link-time inliner otherwise leaves them as calls in perft's
// move loop, as it does with the generator and the legality test.
template <int s>
[[gnu::always_inline]] inline void make_move_as(Move move) {
    constexpr int o = s ^ 1;
    const uint8_t to = move.to;
    const uint8_t slot = move.slot;
    const uint8_t flags = move.flags;
    const int new_ply = ply + 1;
    PlyState& rec = ply_state[new_ply + PRE_ROOT_PLIES];
    const PlyState& parent = (&rec)[-1];
    PieceList& own = piece_list[s];
    const uint8_t from = own.square[slot];
    const uint8_t man = board[from];
    const uint8_t captured = board[to];
    const uint8_t old_rights = parent.castling;
    const uint8_t old_ep = parent.ep_file;
    const uint64_t old_key = hash_key;
    const uint16_t old_clock = halfmove_clock;

    ply = new_ply;
    rec.halfmove = old_clock;
    rec.captured = captured;
    rec.from = from;
    rec.to = to;
    const uint8_t rights = rights_after(old_rights, from, to);
    rec.castling = rights;
    // A move that changes the rights resets the clock.
    bool reset_clock = rights != old_rights;

    if (flags & MOVE_CAPTURE) {
        uint8_t victim_sq = to;
        if (flags & MOVE_EN_PASSANT) {
            victim_sq = s == WHITE ? to - 16 : to + 16;
            phase_weight_sum[o] -= 1;
        } else {
            phase_weight_sum[o] -= phase_weight[type_of(captured)];
        }
        PieceList& theirs = piece_list[o];
        const uint8_t victim_slot = find_slot(theirs, victim_sq);
        rec.captured_slot = victim_slot;
        if (victim_slot) theirs.unlink(victim_slot);
        --piece_count[o];
        reset_clock = true;
    }
    if (flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN)) [[unlikely]] {
        castle_rook(rec, s, flags);
        reset_clock = true;
    }

    uint8_t ep_file = 0;
    const bool mover_is_pawn = man == make_code(PAWN, s);
    if (mover_is_pawn) {
        const int diff = to - from;
        if (diff == 32 || diff == -32)
            ep_file = double_step_ep_file(to, o);
        else if (flags & MOVE_EN_PASSANT)
            board[s == WHITE ? to - 16 : to + 16] = EMPTY;
        reset_clock = true;
    }
    rec.ep_file = ep_file;

    uint8_t arrived = man;
    if (uint8_t promo = flags & MOVE_PROMO_MASK) {
        const int new_type = PROMO_TYPE[promo];
        arrived = make_code(new_type, s);
        phase_weight_sum[s] += phase_weight[new_type] - 1;
        rec.promo_next = own.next[slot];
        // The new piece stands just before the king, whatever its type.
        own.move_before(slot, king_ref[s].slot);
        reset_clock = true;
    }
    board[from] = EMPTY;
    board[to] = arrived;
    own.square[slot] = to;
    halfmove_clock = reset_clock ? 0 : uint16_t(old_clock + 1);

    key_history[KEY_HISTORY_BASE + new_ply] = old_key;
    hash_key = key_after_move(old_key, flags, from, to, man, arrived, captured, s, old_rights,
                              rights, old_ep, ep_file);

    if (mover_is_pawn && flags == 0) {
        push_pawn_file(file_of(to), s, relative_rank(from, s), relative_rank(to, s));
    } else if (mover_is_pawn || type_of(captured) == PAWN || (flags & MOVE_EN_PASSANT)) {
        save_pawn_files(pawn_file_undo[new_ply + PRE_ROOT_PLIES], file_of(to), file_of(from), s);
        update_pawn_files_after_move(arrived, from, move);
    }
    side_to_move = o;
}

template void make_move_as<WHITE>(Move move);
template void make_move_as<BLACK>(Move move);

void make_move(Move move) {
    if (side_to_move == WHITE)
        make_move_as<WHITE>(move);
    else
        make_move_as<BLACK>(move);
}

void undo_castling_rook(Move move) {
    const int m = side_to_move;
    PieceList& list = piece_list[m];
    uint8_t slot = current_record().rook_slot;
    uint8_t sq = list.square[slot];
    uint8_t home = (move.flags & MOVE_CASTLE_KING) ? sq + 2 : sq - 3;
    board[home] = board[sq];
    board[sq] = EMPTY;
    list.square[slot] = home;
}

template <int m>
[[gnu::always_inline]] inline void unmake_move_as(Move move) {
    constexpr int o = m ^ 1;
    const uint8_t to = move.to;
    const uint8_t slot = move.slot;
    const uint8_t flags = move.flags;
    const int p = ply;
    const PlyState& rec = ply_state[p + PRE_ROOT_PLIES];
    const PlyState& back = (&rec)[-1];
    const uint8_t from = rec.from;
    const uint8_t captured = rec.captured;
    PieceList& own = piece_list[m];

    const uint8_t man = (flags & MOVE_PROMO_MASK) ? make_code(PAWN, m) : board[to];
    own.square[slot] = from;
    board[from] = man;
    board[to] = captured;
    side_to_move = m;
    halfmove_clock = rec.halfmove;
    hash_key = key_history[KEY_HISTORY_BASE + p];

    if (flags & MOVE_CAPTURE) {
        const uint8_t c = rec.captured_slot;
        PieceList& theirs = piece_list[o];
        if (flags & MOVE_EN_PASSANT) {
            const uint8_t victim_sq = m == WHITE ? to - 16 : to + 16;
            board[victim_sq] = make_code(PAWN, o);
            if (c) theirs.square[c] = victim_sq;
            phase_weight_sum[o] += 1;
        } else {
            phase_weight_sum[o] += phase_weight[type_of(captured)];
        }
        // Relinking the sentinel (an unlisted victim) changes no link, but
        // the count must not move either.
        if (c) theirs.relink(c);
        ++piece_count[o];
    }

    if (uint8_t promo = flags & MOVE_PROMO_MASK) {
        own.move_before(own.prev[king_ref[m].slot], rec.promo_next);
        phase_weight_sum[m] += 1 - phase_weight[PROMO_TYPE[promo]];
    }

    if (flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN)) [[unlikely]]
        undo_castling_rook(move);

    // The pawn-file entries the move changed, back as they were.
    const bool mover_is_pawn = man == make_code(PAWN, m);
    if (mover_is_pawn && flags == 0)
        push_pawn_file(file_of(to), m, relative_rank(to, m), relative_rank(from, m));
    else if (mover_is_pawn || type_of(captured) == PAWN || (flags & MOVE_EN_PASSANT))
        restore_pawn_files(pawn_file_undo[p + PRE_ROOT_PLIES], file_of(to), file_of(from), m);
    ply = p - 1;
    mg_score = back.saved_mg;
    eg_score = back.saved_eg;
}

template void unmake_move_as<WHITE>(Move move);
template void unmake_move_as<BLACK>(Move move);

void unmake_move(Move move) {
    if (side_to_move == BLACK)
        unmake_move_as<WHITE>(move);
    else
        unmake_move_as<BLACK>(move);
}

void make_null_move() {
    side_to_move ^= 1;
    PlyState& next = ply_record(ply + 1);
    next = current_record();
    next.ep_file = 0;
    current_record().to = 0xff;
    ++ply;
    hash_key = ~hash_key;
    key_history[KEY_HISTORY_BASE + ply] = hash_key;
}

void unmake_null_move() {
    side_to_move ^= 1;
    hash_key = ~hash_key;
    --ply;
}
