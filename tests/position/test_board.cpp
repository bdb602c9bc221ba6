// Start position, piece-list order and slots, and the list operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/board.h"
#include "position/pawn_files.h"
#include "test_support.h"

namespace {

// Builds the two-character name from file_of and rank_of; for example, file 4 and rank 0 give 'e'
// and '1', so "e1".
std::string square_name(uint8_t sq) { return {char('a' + file_of(sq)), char('1' + rank_of(sq))}; }

// The list from its head as "a2 b2 ...".
std::string list_squares(int colour) {
    std::string out;
    const PieceList& list = piece_list[colour];
    // Follows next from head() until it reaches slot 0, which ends the list. An empty list has
    // head() 0, so this gives an empty string.
    for (uint8_t n = list.head(); n != 0; n = list.next[n]) {
        if (!out.empty()) out += ' ';
        out += square_name(list.square[n]);
    }
    return out;
}

// Gives the slot numbers in list order, so a test can check which slot holds each man apart from
// the squares.
std::vector<int> list_slots(int colour) {
    std::vector<int> out;
    const PieceList& list = piece_list[colour];
    for (uint8_t n = list.head(); n != 0; n = list.next[n]) out.push_back(n);
    return out;
}

TEST(StartPosition, ListsSlotsAndCounters) {
    setup_start_position();
    // From head to tail, the pawns come first, then knights, bishops, rooks, the queen and lastly
    // the king.
    EXPECT_EQ(list_squares(WHITE), "a2 b2 c2 d2 e2 f2 g2 h2 g1 b1 f1 c1 h1 a1 d1 e1");
    EXPECT_EQ(list_squares(BLACK), "a7 b7 c7 d7 e7 f7 g7 h7 g8 b8 f8 c8 h8 a8 d8 e8");
    // h-pawn 1, knight g 2, g-pawn 3, ..., a-pawn 15, king 16, for both colours.
    std::vector<int> slots = {15, 13, 11, 9, 7, 5, 3, 1, 2, 4, 6, 8, 10, 12, 14, 16};
    EXPECT_EQ(list_slots(WHITE), slots);
    EXPECT_EQ(list_slots(BLACK), slots);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(king_ref[c].slot, 16);
        EXPECT_EQ(king_ref[c].list, &piece_list[c]);
        EXPECT_EQ(piece_count[c], 16);
        EXPECT_EQ(phase_weight_sum[c], 48);
        EXPECT_EQ(piece_list[c].count, 16);
    }
    EXPECT_EQ(king_square(WHITE), SQ_E1);
    EXPECT_EQ(king_square(BLACK), SQ_E8);
    EXPECT_EQ(ply_record(0).castling, 15);
    EXPECT_EQ(ply_record(0).ep_file, 0);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(halfmove_clock, 0);
    EXPECT_EQ(nodes, 0u);
    EXPECT_EQ(ply, 0);
    // position_inconsistency is streamed only when the check fails, so the failure message names
    // what does not match.
    EXPECT_TRUE(position_is_consistent(true)) << position_inconsistency(true);
}

TEST(StartPosition, PawnFilesAndSentinels) {
    setup_start_position();
    for (int c = 0; c < 2; ++c) {
        for (int f = 1; f <= 8; ++f) {
            // At the start, each real file 1..8 holds 1 in both tables for both colours.
            EXPECT_EQ(pawn_rear[f][c], 1);
            EXPECT_EQ(pawn_front[f][c], 1);
        }
        for (int f : {0, 9}) {
            // Files 0 and 9 are the sentinel columns beside the a- and h-files. They hold rear 7
            // and front 0, values that no real file has here.
            EXPECT_EQ(pawn_rear[f][c], 7);
            EXPECT_EQ(pawn_front[f][c], 0);
        }
    }
}

TEST(RebuiltLists, StartPositionFromFenHasSquareOrderSlots) {
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    // Set up from FEN, the lists are rebuilt with slots in square order, and equal men keep square
    // order (b1 before g1). The start-position setup above lists g1 first.
    EXPECT_EQ(list_squares(WHITE), "a2 b2 c2 d2 e2 f2 g2 h2 b1 g1 c1 f1 a1 h1 d1 e1");
    // Slots in square order: a1 = 1 ... h1 = 8, a2 = 9 ... h2 = 16.
    std::vector<int> slots = {9, 10, 11, 12, 13, 14, 15, 16, 2, 7, 3, 6, 1, 8, 4, 5};
    EXPECT_EQ(list_slots(WHITE), slots);
    // e1 is the fifth square in a1..h1 order, so the king gets slot 5.
    EXPECT_EQ(king_ref[WHITE].slot, 5);
    EXPECT_EQ(list_squares(BLACK), "a7 b7 c7 d7 e7 f7 g7 h7 b8 g8 c8 f8 a8 h8 d8 e8");
}

TEST(RebuiltLists, EqualValuesKeepSquareOrder) {
    ASSERT_TRUE(setup_fen("4k3/8/8/8/8/1P6/P1P5/4K3 w - - 0 1"));
    EXPECT_EQ(list_squares(WHITE), "a2 c2 b3 e1");
}

TEST(PieceListSort, ShortAndOrderedLists) {
    setup_start_position();
    PieceList empty;
    empty.sort(piece_value_greater);
    EXPECT_EQ(empty.head(), 0);
    EXPECT_EQ(empty.tail(), 0);

    PieceList one;
    one.append(SQ_E1);
    one.sort(piece_value_greater);
    EXPECT_EQ(one.head(), 1);
    EXPECT_EQ(one.tail(), 1);

    // Already ordered (pawn, knight, king): nothing moves.
    PieceList ordered;
    ordered.append(square_of("a2"));
    ordered.append(SQ_G1);
    ordered.append(SQ_E1);
    PieceList before = ordered;
    ordered.sort(piece_value_greater);
    // Comparing the whole struct byte for byte proves the sort changed no link, square or counter.
    EXPECT_EQ(0, std::memcmp(&before, &ordered, sizeof(PieceList)));

    // King first: carried to the tail in one pass; slots and squares stay.
    PieceList reversed;
    reversed.append(SQ_E1);
    reversed.append(SQ_D1);
    reversed.append(square_of("a2"));
    reversed.sort(piece_value_greater);
    // Slots 1, 2 and 3 held e1, d1 and a2. After the sort, the list runs 3, 2, 1 (pawn, queen,
    // king): only the links change.
    EXPECT_EQ(reversed.head(), 3);
    EXPECT_EQ(reversed.next[3], 2);
    EXPECT_EQ(reversed.next[2], 1);
    EXPECT_EQ(reversed.tail(), 1);
    EXPECT_EQ(reversed.square[1], SQ_E1);
}

TEST(PieceListCapacity, ThirtyThirdManStaysUnlisted) {
    PieceList list;
    // There are 33 appends against a capacity of 32; the last one is dropped, and used, count and
    // tail stop at 32.
    for (int i = 0; i < 33; ++i) list.append(uint8_t(i));
    EXPECT_EQ(list.used, 32);
    EXPECT_EQ(list.count, 32);
    EXPECT_EQ(list.tail(), 32);
    // A full list also ignores prepend, so the head stays slot 1.
    list.prepend(99);
    EXPECT_EQ(list.used, 32);
    EXPECT_EQ(list.head(), 1);
}

TEST(PieceListOps, UnlinkRelinkAndMoveBefore) {
    PieceList list;
    for (uint8_t sq : {10, 20, 30, 40}) list.append(sq);  // slots 1..4
    PieceList original = list;
    list.unlink(2);
    list.unlink(3);
    EXPECT_EQ(list.next[1], 4);
    EXPECT_EQ(list.count, 2);
    // Relinking in the reverse order of unlinking is expected to restore the list byte for byte.
    list.relink(3);
    list.relink(2);
    EXPECT_EQ(0, std::memcmp(&original, &list, sizeof(PieceList)));

    list.move_before(1, 4);  // 2 3 1 4
    EXPECT_EQ(list.head(), 2);
    EXPECT_EQ(list.next[3], 1);
    EXPECT_EQ(list.next[1], 4);
    EXPECT_EQ(list.prev[4], 1);
    EXPECT_EQ(list.count, 4);
    list.move_before(1, 2);  // back: 1 2 3 4
    EXPECT_EQ(0, std::memcmp(&original, &list, sizeof(PieceList)));
    // Moving a slot before itself must leave every byte as it was.
    list.move_before(3, 3);  // no-op
    EXPECT_EQ(0, std::memcmp(&original, &list, sizeof(PieceList)));
}

TEST(MoveCompare, OrderByteIgnoredAndNoMoveNeverMatches) {
    // a and b differ only in the fourth field, which same_move ignores. A change in any of the
    // first three fields, including flags NO_MOVE_FLAGS, makes them differ.
    Move a{20, 3, 0, 7};
    Move b{20, 3, 0, 200};
    EXPECT_TRUE(same_move(a, b));
    EXPECT_FALSE(same_move(a, Move{20, 3, MOVE_CAPTURE, 7}));
    EXPECT_FALSE(same_move(a, Move{21, 3, 0, 7}));
    EXPECT_FALSE(same_move(a, Move{20, 4, 0, 7}));
    EXPECT_FALSE(same_move(a, Move{20, 3, NO_MOVE_FLAGS, 7}));
}

}  // namespace
