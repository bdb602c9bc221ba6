// Difference tables, the path test, the attack test and the legality test.
#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/make_move.h"
#include "test_support.h"

namespace {

TEST(AttackTables, EntriesByDifference) {
    setup_start_position();
    struct Case {
        int delta;
        uint8_t mask;
        int step;
        int length;
    };
    const Case cases[] = {
        {+16, 0x0e, 16, 1}, {+17, 0x16, 17, 1},  {+33, 0x20, 0, 0},    {+18, 0x20, 0, 0},
        {+2, 0x0c, 1, 2},   {+119, 0x14, 17, 7}, {-119, 0x14, -17, 7}, {-112, 0x0c, -16, 7},
        {+7, 0x0c, 1, 7},   {+3, 0x0c, 1, 3},    {+14, 0x20, 0, 0},    {+9, 0x00, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(attack_mask[c.delta + DELTA_BIAS], c.mask);
        EXPECT_EQ(ray_step[c.delta + DELTA_BIAS], c.step);
        EXPECT_EQ(ray_length[c.delta + DELTA_BIAS], c.length);
    }
    int non_zero = 0;
    for (uint8_t m : attack_mask) {
        non_zero += m != 0;
        EXPECT_EQ(m & 0xc1, 0);  // bits 0, 6 and 7 are never set
    }
    EXPECT_EQ(non_zero, 64);
}

TEST(AttackTables, SecondRunWritesTheSameValues) {
    setup_start_position();
    uint8_t mask[240];
    std::memcpy(mask, attack_mask, sizeof(mask));
    init_attack_tables();
    EXPECT_EQ(0, std::memcmp(mask, attack_mask, sizeof(mask)));
}

TEST(PathClear, DiagonalAndNeighbours) {
    ASSERT_TRUE(setup_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_TRUE(path_clear(SQ_A1, SQ_H8));
    EXPECT_TRUE(path_clear(SQ_H8, SQ_A1));
    EXPECT_TRUE(path_clear(SQ_A1, square_of("b2")));
    for (const char* blocker : {"b2", "d4", "g7"}) {
        SCOPED_TRACE(blocker);
        ASSERT_TRUE(setup_fen(std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1")));
        board[square_of(blocker)] = make_code(KNIGHT, WHITE);
        EXPECT_FALSE(path_clear(SQ_A1, SQ_H8));
        board[square_of(blocker)] = EMPTY;
    }
}

TEST(SquareAttacked, PawnProbesAtTheEdges) {
    // A black pawn on h7 covers g6 only; h8 probes the spare entries 134/136.
    ASSERT_TRUE(setup_fen("4k3/7p/8/8/8/8/P7/4K3 w - - 0 1"));
    EXPECT_TRUE(square_attacked(square_of("g6"), BLACK));
    EXPECT_FALSE(square_attacked(square_of("h6"), BLACK));
    EXPECT_FALSE(square_attacked(SQ_H8, BLACK));  // probes entries 134 and 136
    EXPECT_EQ(board[136], 0);
    EXPECT_TRUE(square_attacked(square_of("b3"), WHITE));
    // First-rank squares: no probe below the board; only the king covers them.
    EXPECT_FALSE(square_attacked(SQ_A1, WHITE));
    EXPECT_TRUE(square_attacked(SQ_D1, WHITE));
    EXPECT_FALSE(square_attacked(SQ_B1, WHITE));
}

TEST(SquareAttacked, SlidersBlockedAndUnblocked) {
    // White rook a1, black knight a4 blocking the file; white bishop c1.
    ASSERT_TRUE(setup_fen("4k3/8/8/8/n7/8/8/R1B1K3 w - - 0 1"));
    EXPECT_TRUE(square_attacked(square_of("a3"), WHITE));
    EXPECT_TRUE(square_attacked(square_of("a4"), WHITE));
    EXPECT_FALSE(square_attacked(square_of("a5"), WHITE));
    EXPECT_TRUE(square_attacked(square_of("h6"), WHITE));  // bishop c1-h6
    EXPECT_TRUE(square_attacked(square_of("b2"), BLACK));  // knight a4
    EXPECT_FALSE(square_attacked(square_of("b3"), BLACK));
    EXPECT_TRUE(square_attacked(square_of("d7"), BLACK));  // king
}

// Makes a move, asks the legality test and takes the move back.
bool legal_after(const char* fen, const char* text, uint8_t flags = 0) {
    EXPECT_TRUE(setup_fen(fen)) << fen;
    bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
    Move m = hand_move(text, flags);
    make_move(m);
    bool legal = move_was_legal(m, in_check);
    unmake_move(m);
    return legal;
}

TEST(MoveWasLegal, PinsChecksAndKingMoves) {
    struct Case {
        const char* fen;
        const char* move;
        uint8_t flags;
        bool legal;
    };
    const Case cases[] = {
        // Bishop pinned on the e-file by a rook may not leave it; a rook may move along it.
        {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", 0, false},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", 0, true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", 0, false},
        // With a queen on the line both follow the queen.
        {"4q1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", 0, true},
        {"4q1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", 0, false},
        // Diagonal pins: a bishop may move along the diagonal, a knight not at all.
        {"6k1/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2c3", 0, true},
        {"6k1/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2e3", 0, false},
        {"6k1/8/8/b7/8/8/3N4/4K3 w - - 0 1", "d2f3", 0, false},
        // A rook on the diagonal pins nothing there.
        {"6k1/8/8/r7/8/8/3N4/4K3 w - - 0 1", "d2f3", 0, true},
        // Own man behind the mover closes the line.
        {"4r1k1/8/8/8/4P3/8/4B3/4K3 w - - 0 1", "e2d3", 0, true},
        // En passant that uncovers the king along the rank is illegal.
        {"8/8/8/K2pP2r/8/8/8/6k1 w - d6 0 1", "e5d6", 0x90, false},
        {"8/8/8/K2pP3/8/8/8/6k1 w - d6 0 1", "e5d6", 0x90, true},
        // ... and so is one that opens a diagonal through the captured pawn's square.
        {"7k/1b6/8/3pP3/8/5K2/8/8 w - d6 0 1", "e5d6", 0x90, false},
        {"7k/1b6/8/3pP3/4P3/5K2/8/8 w - d6 0 1", "e5d6", 0x90, true},
        // King moves: onto a pawn-covered square, next to the enemy king.
        {"8/8/8/8/3p4/8/4K3/7k w - - 0 1", "e2e3", 0, false},
        {"8/8/8/8/3p4/8/4K3/7k w - - 0 1", "e2d3", 0, true},
        {"8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e1e2", 0, false},
        {"8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e1d1", 0, true},
        // In check: only moves that end the check.
        {"4r1k1/8/8/8/8/8/3N4/4K3 w - - 0 1", "d2e4", 0, true},
        {"4r1k1/8/8/8/8/8/3N4/4K3 w - - 0 1", "d2b3", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        EXPECT_EQ(legal_after(c.fen, c.move, c.flags), c.legal);
    }
}

}  // namespace
