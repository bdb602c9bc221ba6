// The en-passant field of a FEN text is taken only when the double step it
// names can have been played: the enemy pawn in front of the target, the
// target and the pawn's first square empty, and a pawn of the side to move
// beside it. Generation and unmake trust the file that is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "position/move_helpers.h"
#include "position/perft.h"
#include "test_support.h"

namespace {

TEST(FenEnPassant, FieldTakenOnlyBehindADoubleStep) {
    struct Case {
        const char* what;
        const char* fen;
        int ep_file;
        const char* capture;  // the en-passant capture, when there is one
    };
    const Case cases[] = {
        {"double step beside the pawn", "4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", 6, "e5f6"},
        {"black to move", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 4, "e4d3"},
        {"on the a-file", "4k3/8/8/pP6/8/8/8/4K3 w - a6 0 1", 1, "b5a6"},
        {"no pawn in front of the target", "4k3/8/8/3pP3/8/8/8/4K3 w - f6 0 1", 0, nullptr},
        {"a white bishop in front of it", "4k3/8/8/3pPB2/8/8/8/4K3 w - f6 0 1", 0, nullptr},
        {"a black knight on the target", "4k3/8/5n2/3pP3/8/8/8/4K3 w - f6 0 1", 0, nullptr},
        {"the pawn there but the target taken", "4k3/8/5n2/4Pp2/8/8/8/4K3 w - f6 0 1", 0, nullptr},
        {"the pawn's first square taken", "4k3/5p2/8/4Pp2/8/8/8/4K3 w - f6 0 1", 0, nullptr},
        {"black to move, target taken", "4k3/8/8/8/3Pp3/3N4/8/4K3 b - d3 0 1", 0, nullptr},
        {"black to move, first square taken", "4k3/8/8/8/3Pp3/8/3P4/4K3 b - d3 0 1", 0, nullptr},
        {"black to move, a bishop in front", "4k3/8/8/8/3Bp3/8/8/4K3 b - d3 0 1", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        EXPECT_EQ(ply_record(0).ep_file, c.ep_file);

        Move list[MAX_MOVES];
        const int n = generate_moves(list, GEN_NO_ORDER, nullptr);
        const bool has_capture = std::any_of(
            list, list + n, [](const Move& m) { return (m.flags & MOVE_EN_PASSANT) != 0; });
        EXPECT_EQ(has_capture, c.capture != nullptr);
        if (c.capture) {
            const Move m = move_helpers::find_move(c.capture);
            EXPECT_NE(m.flags & MOVE_EN_PASSANT, 0) << c.capture;
        }

        // The tree below is walked and taken back without corrupting the board.
        const uint64_t key = hash_key;
        nodes = 0;
        perft(3);
        EXPECT_EQ(position_inconsistency(true), "");
        EXPECT_EQ(hash_key, key);
    }
}

}  // namespace
