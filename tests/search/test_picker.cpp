#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/ordering.h"
#include "search/driver.h"
#include "search/picker.h"
#include "search/tables.h"
#include "test_support.h"

namespace {

// Verification and root lists read the ordering tables; start each test from
// a search's reset.
class PickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setup_start_position();
        reset_search_tables();
    }
};

Move with_order(uint8_t to, uint8_t order) { return Move{to, 1, 0, order}; }

// The first entry with the highest byte wins a tie, and earlier swaps change
// which entry comes first: bytes 5, 5, 9 in the order A, B, C give C, B, A.
TEST_F(PickerTest, TiesAndSwaps) {
    Move list[MAX_MOVES] = {with_order(0, 0), with_order(10, 5), with_order(11, 5),
                            with_order(12, 9)};
    unsigned count = 4;
    bool have_hash_move = false;
    const HashEntry none{};
    std::vector<int> picked;
    for (unsigned i = 1; i < count; ++i)
        picked.push_back(
            pick_next_move(list, i, &count, &have_hash_move, none, WHITE, PICK_ALL_MOVES).to);
    EXPECT_EQ(picked, (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(count, 4u);
}

// Long lists with many ties: every pick must be the first entry with the
// highest byte among those left, as a plain scan of the rule finds it, for
// every list length and at every position in the list (the scan works in
// blocks of entries, so the ends of a block and of the list matter). Entry 0
// stands for a move already searched: pick 0 would generate the list.
TEST_F(PickerTest, SelectionFollowsTheRuleOnLongLists) {
    uint32_t seed = 12345;
    auto next_byte = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return uint8_t((seed >> 16) % range);
    };
    const HashEntry none{};
    for (unsigned count = 2; count <= MAX_MOVES; ++count) {
        for (uint32_t range : {2u, 7u, 256u}) {
            Move list[MAX_MOVES];
            Move expected[MAX_MOVES];
            for (unsigned k = 0; k < count; ++k) {
                list[k] = Move{uint8_t(k), 1, 0, next_byte(range)};
                expected[k] = list[k];
            }
            unsigned left = count;
            bool have_hash_move = false;
            for (unsigned i = 1; i < count; ++i) {
                unsigned best = i;
                for (unsigned k = i + 1; k < count; ++k)
                    if (expected[k].order > expected[best].order) best = k;
                const Move want = expected[best];
                expected[best] = expected[i];
                expected[i] = want;

                const Move got =
                    pick_next_move(list, i, &left, &have_hash_move, none, WHITE, PICK_ALL_MOVES);
                ASSERT_TRUE(same_move(got, want) && got.order == want.order)
                    << "count " << count << ", range " << range << ", pick " << i;
            }
            EXPECT_EQ(left, count);
            for (unsigned k = 0; k < count; ++k) ASSERT_TRUE(same_move(list[k], expected[k]));
        }
    }
}

// Picks every move of the node the way the search does.
std::vector<Move> pick_all(HashEntry entry, bool have_hash_move, int mode = PICK_ALL_MOVES) {
    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    std::vector<Move> out;
    for (unsigned i = 0;; ++i) {
        const Move m = pick_next_move(list, i, &count, &have_hash_move, entry, side_to_move, mode);
        if (i >= count) break;
        out.push_back(m);
    }
    return out;
}

TEST_F(PickerTest, HashMoveFirstAndNeverTwice) {
    HashEntry entry{};
    entry.move = hand_move("g1f3");
    entry.depth = 1;
    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    bool have_hash_move = true;
    const Move first =
        pick_next_move(list, 0, &count, &have_hash_move, entry, side_to_move, PICK_ALL_MOVES);
    EXPECT_TRUE(same_move(first, entry.move));
    EXPECT_EQ(first.order, ORDER_HASH_MOVE);
    EXPECT_EQ(count, UNGENERATED_COUNT);  // nothing generated yet
    EXPECT_TRUE(have_hash_move);

    const std::vector<Move> all = pick_all(entry, true);
    ASSERT_EQ(all.size(), 20u);
    int seen = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (same_move(all[i], entry.move)) ++seen;
        for (size_t k = i + 1; k < all.size(); ++k) EXPECT_FALSE(same_move(all[i], all[k]));
        if (i > 1) {
            EXPECT_LE(all[i].order, all[i - 1].order);
        }
    }
    EXPECT_EQ(seen, 1);
}

// A move stored for another position (two positions sharing a key) is
// refused and the node picks as if nothing had been offered.
TEST_F(PickerTest, ForeignHashMoveIsIgnored) {
    HashEntry entry{};
    entry.move = make_move_value(square_of("e5"), slot_on(square_of("g1")), 0);
    const std::vector<Move> plain = pick_all(HashEntry{}, false);
    const std::vector<Move> offered = pick_all(entry, true);
    ASSERT_EQ(plain.size(), offered.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(same_move(plain[i], offered[i])) << i;
        EXPECT_EQ(plain[i].order, offered[i].order) << i;
    }
}

TEST_F(PickerTest, CaptureModePicksCapturesBestFirst) {
    ASSERT_TRUE(setup_fen("4k3/8/8/3q4/4P3/2n5/1P6/4K3 w - - 0 1"));
    const std::vector<Move> all = pick_all(HashEntry{}, false, PICK_CAPTURES);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(same_move(all[0], hand_move("e4d5", MOVE_CAPTURE)));
    EXPECT_TRUE(same_move(all[1], hand_move("b2c3", MOVE_CAPTURE)));
}

// The rich position: castling both ways for White (the king's side through
// f1, which the bishop on c4 covers), en passant on d6, promotions on b8 and
// a8, a bishop capture on g5 and a blocked diagonal to h6.
const char* const VERIFY_FEN = "r3k2r/1P5n/8/3pP1p1/2b5/7N/P2B4/R3K2R w KQkq d6 0 1";

TEST_F(PickerTest, VerificationAccepts) {
    ASSERT_TRUE(setup_fen(VERIFY_FEN));
    const struct {
        const char* text;
        uint8_t flags;
        uint8_t verified_flags;
    } cases[] = {
        {"d2g5", MOVE_CAPTURE | MOVE_CASTLE_KING, MOVE_CAPTURE},  // stored 0x30, returned 0x10
        {"d2e3", 0, 0},
        {"h3g5", MOVE_CAPTURE, MOVE_CAPTURE},
        {"e1c1", MOVE_CASTLE_QUEEN, MOVE_CASTLE_QUEEN},
        {"e1d1", 0, 0},
        {"e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT, MOVE_CAPTURE | MOVE_EN_PASSANT},
        {"a2a4", 0, 0},
        {"a2a3", 0, 0},
        {"b7b8", PROMO_QUEEN, PROMO_QUEEN},
        {"b7a8", MOVE_CAPTURE | PROMO_KNIGHT, MOVE_CAPTURE | PROMO_KNIGHT},
        {"b7b8", PROMO_BISHOP, PROMO_BISHOP},
        {"a1d1", MOVE_CASTLE_QUEEN, 0},  // a rook's flags are cut to the capture bit
    };
    for (const auto& c : cases) {
        Move m = hand_move(c.text, c.flags);
        EXPECT_TRUE(verify_hash_move(&m, true)) << c.text << " " << int(c.flags);
        EXPECT_EQ(m.flags, c.verified_flags) << c.text;
    }
}

TEST_F(PickerTest, VerificationRefuses) {
    ASSERT_TRUE(setup_fen(VERIFY_FEN));
    const uint8_t rook = slot_on(square_of("a1"));
    const struct {
        const char* name;
        Move move;
    } cases[] = {
        {"no move", make_move_value(square_of("a3"), slot_on(square_of("a2")), NO_MOVE_FLAGS)},
        {"slot not handed out", make_move_value(square_of("b1"), 30, 0)},
        {"slot 0", make_move_value(square_of("b1"), 0, 0)},
        {"origin and target alike", make_move_value(square_of("a1"), rook, 0)},
        {"own man on the target", hand_move("a1a2")},
        {"capture flag onto an empty square", hand_move("a1b1", MOVE_CAPTURE)},
        {"capture without the flag", hand_move("d2g5")},
        {"promotion bits on a rook move", hand_move("a1b1", PROMO_QUEEN)},
        {"bishop off its lines", hand_move("d2d3")},
        {"bishop through a man", hand_move("d2h6")},
        {"knight off its jumps", hand_move("h3h5")},
        {"king two squares without castling", hand_move("e1g1")},
        {"castling through a covered square", hand_move("e1g1", MOVE_CASTLE_KING)},
        {"castling with a capture bit", hand_move("e1c1", MOVE_CASTLE_QUEEN | MOVE_CAPTURE)},
        {"both castling bits", hand_move("e1c1", MOVE_CASTLE_QUEEN | MOVE_CASTLE_KING)},
        {"king with the en-passant bit", hand_move("e1f1", MOVE_EN_PASSANT)},
        {"en passant onto another file", hand_move("e5f6", MOVE_CAPTURE | MOVE_EN_PASSANT)},
        {"en passant without the capture bit", hand_move("e5d6", MOVE_EN_PASSANT)},
        {"pawn moving backwards", hand_move("e5e4")},
        {"pawn capture onto an empty square", hand_move("a2b3", MOVE_CAPTURE)},
        {"pawn sideways", hand_move("e5f5")},
        {"double step off the start rank", hand_move("e5e7")},
        {"promotion code above 4", hand_move("b7b8", 5)},
        {"last rank without promotion", hand_move("b7b8")},
        {"promotion short of the last rank", hand_move("e5e6", PROMO_QUEEN)},
        {"pawn with a castling bit", hand_move("a2a3", MOVE_CASTLE_KING)},
    };
    for (const auto& c : cases) {
        Move m = c.move;
        EXPECT_FALSE(verify_hash_move(&m, true)) << c.name;
    }

    // Without the right the same castling move is refused.
    ASSERT_TRUE(setup_fen("r3k2r/1P5n/8/3pP1p1/2b5/7N/P2B4/R3K2R w kq d6 0 1"));
    Move m = hand_move("e1c1", MOVE_CASTLE_QUEEN);
    EXPECT_FALSE(verify_hash_move(&m, true));
}

TEST_F(PickerTest, VerificationForBlack) {
    ASSERT_TRUE(setup_fen("r3k2r/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/R3K2R b KQkq d3 0 1"));
    const struct {
        const char* text;
        uint8_t flags;
        bool ok;
    } cases[] = {
        {"e4d3", MOVE_CAPTURE | MOVE_EN_PASSANT, true},
        {"a7a5", 0, true},
        {"e4e5", 0, false},  // backwards for Black
        {"e8g8", MOVE_CASTLE_KING, true},
        {"e8c8", MOVE_CASTLE_QUEEN, true},
    };
    for (const auto& c : cases) {
        Move m = hand_move(c.text, c.flags);
        EXPECT_EQ(verify_hash_move(&m, false), c.ok) << c.text;
    }
}

TEST_F(PickerTest, RootMovesAreTheLegalMovesInPickingOrder) {
    // The rook on d2 covers d1, e2 and f2, and castling is not generated.
    ASSERT_TRUE(setup_fen("4k3/8/8/8/8/8/3r4/R3K3 w Q - 0 1"));
    reset_search_tables();
    const std::vector<Move> picked = pick_all(HashEntry{}, false);
    std::vector<Move> legal;
    for (const Move& m : picked) {
        make_move(m);
        if (move_was_legal(m, false)) legal.push_back(m);
        unmake_move(m);
    }
    root_move_count = 0;
    generate_root_moves(false);
    ASSERT_EQ(root_move_count, legal.size());
    EXPECT_LT(legal.size(), picked.size());
    for (size_t i = 0; i < legal.size(); ++i) EXPECT_TRUE(same_move(root_moves[i], legal[i])) << i;
    EXPECT_TRUE(same_move(pv_table[0].moves[0], root_moves[0]));
    EXPECT_EQ(pv_table[0].length, 0);
}

TEST_F(PickerTest, RootMovesOfAStalemate) {
    ASSERT_TRUE(setup_fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    const Move stale = make_move_value(0x42, 7, 0);
    root_moves[0] = stale;
    root_move_count = 0;
    generate_root_moves(false);
    EXPECT_EQ(root_move_count, 0u);
    EXPECT_TRUE(same_move(pv_table[0].moves[0], stale));
}

}  // namespace
