// The incremental score halves and the king-distance table.
#include <gtest/gtest.h>

#include "eval/material.h"
#include "test_support.h"

namespace {

TEST(Material, InitialPositionIsZero) {
    setup_start_position();
    EXPECT_EQ(mg_score, 0);
    EXPECT_EQ(eg_score, 0);
    compute_material_pst();
    EXPECT_EQ(mg_score, 0);
    EXPECT_EQ(eg_score, 0);
}

TEST(Material, ComputedFromTheBoard) {
    // A lone white pawn on e5 next to the kings: 100 + 0 (mg), 115 + 0 (eg)
    // for the pawn; the kings' square values cancel (e1 and e8 mirror).
    ASSERT_TRUE(setup_fen("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(mg_score, 100 + 25);
    EXPECT_EQ(eg_score, 115 + 25);
}

TEST(KingDistance, ByDifference) {
    setup_start_position();
    struct Case {
        const char* a;
        const char* b;
        int d;
    };
    const Case cases[] = {{"a1", "a1", 0}, {"a1", "h8", 7}, {"h1", "a8", 7}, {"e4", "d5", 1},
                          {"e4", "f3", 1}, {"a1", "b3", 2}, {"h1", "a2", 7}, {"e1", "e8", 7},
                          {"c3", "f4", 3}, {"f4", "c3", 3}, {"b7", "g2", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "-" + c.b);
        EXPECT_EQ(distance(square_of(c.a), square_of(c.b)), c.d);
    }
}

}  // namespace
