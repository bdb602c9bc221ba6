#include "position/see.h"

#include "position/attacks.h"

// Exchange values by piece type. The king's value doubles as the mark that a
// king stands on the square of the exchange.
const int16_t exchange_value[7] = {0, 15000, 120, 60, 40, 40, 10};

namespace {

constexpr int16_t KING_MARK = 15000;

// Slot of the listed man of `list` standing on `square`, or 0.
uint8_t slot_on_square(const PieceList& list, uint8_t square) {
    for (uint8_t s = list.head(); s != 0; s = list.next[s])
        if (list.square[s] == square) return s;
    return 0;
}

// A pawn of colour c attacking `square` from `probe`, found in c's list.
uint8_t listed_pawn_at(const PieceList& list, int probe, int c) {
    if (probe < 0 || probe > 127 || !on_board(probe)) return 0;
    if (board[probe] != make_code(PAWN, c)) return 0;
    return slot_on_square(list, uint8_t(probe));
}

// Whether the other side still attacks `square` once the king standing on
// `from` has left it for `square`: then the king may not capture there.
// side_to_move is the colour of the man the king would take.
bool king_capture_refuted(uint8_t square, uint8_t from) {
    const uint8_t code = board[from];
    board[from] = EMPTY;  // lines through the king's square open up
    side_to_move ^= 1;
    const bool refuted = least_valuable_attacker(square).slot != 0;
    side_to_move ^= 1;
    board[from] = code;
    return refuted;
}

}  // namespace

// The cheapest man of the side not to move that attacks `square`: pawns
// first, then the pieces in list order (ascending value from the head).
Attacker least_valuable_attacker(uint8_t square) {
    const int c = side_to_move ^ 1;
    PieceList& list = piece_list[c];

    // Pawns attack towards the enemy: a black pawn from above, a white one
    // from below.
    const int first = c == BLACK ? square + 15 : square - 17;
    const int second = c == BLACK ? square + 17 : square - 15;
    if (uint8_t s = listed_pawn_at(list, first, c)) return {s, &list};
    if (uint8_t s = listed_pawn_at(list, second, c)) return {s, &list};

    for (uint8_t s = list.head(); s != 0; s = list.next[s]) {
        const uint8_t from = list.square[s];
        const int t = type_of(board[from]);
        if (t == PAWN) continue;
        if (!(attack_mask[square - from + DELTA_BIAS] & (1 << t))) continue;
        if (!is_slider[t] || path_clear(square, from)) return {s, &list};
    }
    return {0, &list};
}

// One level of the exchange. `occupant_value` is the man that now counts as
// standing on `square`, `balance` the material balance of its side so far;
// side_to_move is that man's colour. Returns the balance of the side that
// may capture next.
int16_t see_swap(uint8_t square, int16_t occupant_value, int16_t balance, uint8_t initiator) {
    const Attacker attacker = least_valuable_attacker(square);
    if (attacker.slot == 0) return int16_t(-balance);
    // The king that moved can be taken: the mark of an illegal king move.
    if (occupant_value == KING_MARK) return int16_t(-KING_MARK);

    PieceList& list = *attacker.list;
    const uint8_t from = list.square[attacker.slot];
    const uint8_t code = board[from];
    // The king is the last man of its list, so when it is the cheapest
    // attacker it is the only one; it may not take on a square that the
    // other side still covers, and then nobody can capture.
    if (type_of(code) == KING && king_capture_refuted(square, from)) return int16_t(-balance);

    // Balance of the capturing side after it has taken the occupant.
    const int16_t x = int16_t(occupant_value - balance);
    // The initiator does not go on with a capture that already loses.
    if (side_to_move != initiator && x < -2) return x;

    list.unlink(attacker.slot);
    board[from] = EMPTY;
    side_to_move ^= 1;

    const int16_t g = see_swap(square, exchange_value[type_of(code)], x, initiator);

    side_to_move ^= 1;
    list.relink(attacker.slot);
    board[from] = code;

    const int16_t reply = int16_t(-g);
    return x <= reply ? x : reply;
}

// Net material the side to move wins by `move` and the captures that follow
// on its target square. The position is lifted and put back in place.
int16_t static_exchange(Move move) {
    const int s = side_to_move;
    PieceList& list = piece_list[s];
    const uint8_t from = list.square[move.slot];
    const uint8_t code = board[from];
    const int16_t mover_value = exchange_value[type_of(code)];
    // An en-passant target square is empty, so it counts as winning nothing.
    const int16_t victim_value =
        (move.flags & MOVE_CAPTURE) ? exchange_value[type_of(board[move.to])] : int16_t(0);

    list.unlink(move.slot);
    board[from] = EMPTY;

    const int16_t g = see_swap(move.to, mover_value, victim_value, uint8_t(s));

    list.relink(move.slot);
    board[from] = code;
    return int16_t(-g);
}
