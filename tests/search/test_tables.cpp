#include <gtest/gtest.h>

#include "position/ordering.h"
#include "search/report.h"
#include "search/tables.h"
#include "test_support.h"

namespace {

Move mv(const char* text, uint8_t flags = 0) {
    const Move m = hand_move(text, flags);
    EXPECT_NE(m.slot, 0) << "nobody on the origin square of " << text;
    return m;
}

uint32_t history_at(int side, int type, const char* square) {
    return history[side][type - 1][square_of(square)];
}

class TablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setup_start_position();
        reset_search_tables();
        cuts = 0;
        for (uint64_t& c : cuts_at) c = 0;
    }
};

// Cutoffs by captures, promotions, castling and en passant are counted and
// teach nothing else.
TEST_F(TablesTest, NonQuietCutoffOnlyCounts) {
    ASSERT_TRUE(setup_fen("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1"));
    reset_search_tables();
    ply = 2;
    const Move kept0 = mv("a1a2");
    const Move kept1 = mv("h1h2");
    killers[2][0] = kept0;
    killers[2][1] = kept1;
    const Move cutting[] = {
        mv("a1a8", MOVE_CAPTURE),
        mv("b7b8", PROMO_QUEEN),
        mv("e1g1", MOVE_CASTLE_KING),
        mv("e1c1", MOVE_CASTLE_QUEEN),
        mv("e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT),
    };
    unsigned index = 0;
    for (const Move& m : cutting) {
        on_beta_cutoff(m, 6, index);
        EXPECT_EQ(cuts_at[index], 1u) << int(m.flags);
        ++index;
        EXPECT_EQ(cuts, index);
        EXPECT_TRUE(same_move(killers[2][0], kept0)) << int(m.flags);
        EXPECT_TRUE(same_move(killers[2][1], kept1)) << int(m.flags);
    }
    for (const auto& side : history)
        for (const auto& type : side)
            for (uint32_t h : type) ASSERT_EQ(h, 0u);
}

TEST_F(TablesTest, CutsAtCountsOnlyTheFirstFiveIndices) {
    const Move m = mv("g1f3");
    const unsigned indices[] = {0, 4, 4, 5, 17};
    for (unsigned i : indices) on_beta_cutoff(m, 1, i);
    EXPECT_EQ(cuts, 5u);
    EXPECT_EQ(cuts_at[0], 1u);
    EXPECT_EQ(cuts_at[1] + cuts_at[2] + cuts_at[3], 0u);
    EXPECT_EQ(cuts_at[4], 2u);
}

// Quiet cutoffs: a new move becomes killer 0 with all four bytes and pushes
// the old killer 0 down; a move already in either slot leaves both in place.
// The history counter grows by depth * depth + 1 every time.
TEST_F(TablesTest, QuietCutoffKillersAndHistory) {
    ply = 1;
    Move a = mv("g1f3");
    a.order = 121;
    Move b = mv("e2e4");
    b.order = 116;

    on_beta_cutoff(a, 3, 0);
    EXPECT_TRUE(same_move(killers[1][0], a));
    EXPECT_EQ(killers[1][0].order, 121);
    EXPECT_EQ(killers[1][1].flags, NO_MOVE_FLAGS);
    EXPECT_EQ(history_at(WHITE, KNIGHT, "f3"), 10u);

    on_beta_cutoff(b, 2, 0);
    EXPECT_TRUE(same_move(killers[1][0], b));
    EXPECT_TRUE(same_move(killers[1][1], a));
    EXPECT_EQ(history_at(WHITE, PAWN, "e4"), 5u);

    // a is killer 1 now; cutting again with it (another order byte) keeps
    // the order of the two.
    Move a_again = a;
    a_again.order = 3;
    on_beta_cutoff(a_again, 2, 1);
    EXPECT_TRUE(same_move(killers[1][0], b));
    EXPECT_TRUE(same_move(killers[1][1], a));
    EXPECT_EQ(killers[1][1].order, 121);
    EXPECT_EQ(history_at(WHITE, KNIGHT, "f3"), 15u);

    on_beta_cutoff(b, 0, 1);
    EXPECT_TRUE(same_move(killers[1][0], b));
    EXPECT_TRUE(same_move(killers[1][1], a));
    EXPECT_EQ(history_at(WHITE, PAWN, "e4"), 6u);

    // Other plies' killers are untouched.
    EXPECT_EQ(killers[0][0].flags, NO_MOVE_FLAGS);
    EXPECT_EQ(killers[2][0].flags, NO_MOVE_FLAGS);
}

// The counter belongs to the side to move and the type of the man on the
// move's origin square.
TEST_F(TablesTest, HistoryOfTheMoverSide) {
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    reset_search_tables();
    on_beta_cutoff(mv("g8f6"), 4, 0);
    EXPECT_EQ(history_at(BLACK, KNIGHT, "f6"), 17u);
    EXPECT_EQ(history_at(WHITE, KNIGHT, "f6"), 0u);
}

TEST_F(TablesTest, UpdatePvPrefixesTheChildLine) {
    const Move m1 = mv("e2e4");
    const Move m2 = mv("g1f3");
    const Move m3 = mv("d2d4");

    // Over an empty child row (a stale first entry included) the parent
    // holds the move alone.
    pv_table[3].length = 0;
    pv_table[3].moves[0] = m3;
    pv_table[2].length = 7;
    ply = 3;
    update_pv(m2);
    EXPECT_EQ(pv_table[2].length, 1);
    EXPECT_TRUE(same_move(pv_table[2].moves[0], m2));

    ply = 2;
    update_pv(m1);
    ASSERT_EQ(pv_table[1].length, 2);
    EXPECT_TRUE(same_move(pv_table[1].moves[0], m1));
    EXPECT_TRUE(same_move(pv_table[1].moves[1], m2));

    ply = 1;
    update_pv(m3);
    ASSERT_EQ(pv_table[0].length, 3);
    EXPECT_TRUE(same_move(pv_table[0].moves[0], m3));
    EXPECT_TRUE(same_move(pv_table[0].moves[1], m1));
    EXPECT_TRUE(same_move(pv_table[0].moves[2], m2));
}

TEST_F(TablesTest, ResetClearsWhatTheSearchLearnt) {
    for (PvRow& row : pv_table) {
        row.length = 5;
        for (Move& m : row.moves) m = Move{33, 7, 0x10, 200};
    }
    for (auto& pair : killers) pair[0] = pair[1] = Move{44, 9, 0, 150};
    history[1][5][100] = 12345;
    history[0][0][3] = 1;

    reset_search_tables();

    for (const PvRow& row : pv_table) {
        ASSERT_EQ(row.length, 0);
        for (const Move& m : row.moves) {
            ASSERT_EQ(m.to, 0);
            ASSERT_EQ(m.slot, 7);  // left as it was
            ASSERT_EQ(m.flags, 0);
            ASSERT_EQ(m.order, 0);
        }
    }
    for (const auto& pair : killers)
        for (const Move& k : pair) {
            ASSERT_EQ(k.flags, NO_MOVE_FLAGS);
            ASSERT_EQ(k.to, 44);
            ASSERT_EQ(k.slot, 9);
            ASSERT_EQ(k.order, 150);
        }
    for (const auto& side : history)
        for (const auto& type : side)
            for (uint32_t h : type) ASSERT_EQ(h, 0u);
}

// Right after the reset, an emptied killer whose target and slot equal a
// quiet move's is not taken for a killer.
TEST_F(TablesTest, EmptiedKillerNeverMatches) {
    const Move m = mv("g1f3");
    on_beta_cutoff(m, 3, 0);
    on_beta_cutoff(mv("b1c3"), 3, 0);
    reset_search_tables();
    EXPECT_EQ(killers[0][1].to, m.to);
    EXPECT_EQ(killers[0][1].slot, m.slot);
    EXPECT_FALSE(same_move(killers[0][1], m));

    Move list[1] = {m};
    score_moves(list, 1, nullptr);
    EXPECT_EQ(list[0].order, 121);
}

}  // namespace
