// Pawn structure and passed pawns: the passed-pawn test, the square rule and
// the pawn term of one colour measured on its own.
#include <gtest/gtest.h>

#include "eval/pawns.h"
#include "eval_test_util.h"
#include "position/board.h"

namespace {

struct PassedCase {
    const char* fen;
    int file;
    int colour;
    bool passed;
};

TEST(PawnIsPassed, NeighbourAndOwnFileEnemyPawns) {
    const PassedCase cases[] = {
        // Level with an enemy pawn on a neighbour file: both are passed.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 4, WHITE, true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 3, BLACK, true},
        // An enemy pawn one rank ahead on a neighbour file guards the path.
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, false},
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 3, BLACK, false},
        {"4k3/5p2/8/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, false},
        // Enemy pawn in front on the same file, and one already passed by.
        {"4k3/8/4p3/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, false},
        {"4k3/8/8/4P3/3p4/8/8/4K3 w - - 0 1", 4, WHITE, true},
        // Rook pawns look at one real neighbour file only.
        {"4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", 0, WHITE, true},
        {"4k3/1p6/8/P7/8/8/8/4K3 w - - 0 1", 0, WHITE, false},
        {"4k3/8/8/7p/6P1/8/8/4K3 w - - 0 1", 7, BLACK, false},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        EXPECT_EQ(pawn_is_passed(c.file, c.colour), c.passed)
            << c.fen << " file " << c.file << " colour " << c.colour;
    }
}

TEST(PawnIsPassed, FileWithoutOwnPawnIsPassedOnlyWithoutNearbyEnemyPawns) {
    SETUP_OR_FAIL("4k3/2p5/8/8/8/8/8/4K3 w - - 0 1");
    const bool expected[8] = {true, false, false, false, true, true, true, true};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(pawn_is_passed(f, WHITE), expected[f]) << "file " << f;
}

struct SquareRuleCase {
    const char* fen;
    int file;
    int steps;
    int colour;
    bool unstoppable;
};

TEST(PasserUnstoppable, SquareRule) {
    const SquareRuleCase cases[] = {
        // a4 needs 4 steps; the king on f8 is 5 from a8 and must move first
        // to be in time.
        {"5k2/8/8/8/P7/8/8/7K w - - 0 1", 0, 4, WHITE, true},
        {"5k2/8/8/8/P7/8/8/7K b - - 0 1", 0, 4, WHITE, false},
        // The own king on a7 stands in the pawn's way: one step more.
        {"5k2/K7/8/8/P7/8/8/8 w - - 0 1", 0, 4, WHITE, false},
        // An own king on the file but far behind changes nothing.
        {"5k2/8/8/8/P7/8/8/K7 w - - 0 1", 0, 4, WHITE, true},
        // From its initial square the pawn double-steps: 6 steps count as 5.
        {"6k1/8/8/8/8/8/P7/7K w - - 0 1", 0, 6, WHITE, true},
        {"6k1/8/8/8/8/8/P7/7K b - - 0 1", 0, 6, WHITE, false},
        // Black's pawn runs to rank 1.
        {"7k/8/8/p7/8/8/8/5K2 b - - 0 1", 0, 4, BLACK, true},
        {"7k/8/8/p7/8/8/8/5K2 w - - 0 1", 0, 4, BLACK, false},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        EXPECT_EQ(passer_unstoppable(c.file, c.steps, c.colour), c.unstoppable) << c.fen;
    }
}

struct PawnTermCase {
    const char* what;
    const char* fen;
    int colour;
    int mg;  // what eval_pawns adds to the halves (White minus Black)
    int eg;
};

TEST(EvalPawns, TermOfOneColour) {
    const PawnTermCase cases[] = {
        {"initial position, White", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         WHITE, 0, 0},
        {"initial position, Black", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         BLACK, 0, 0},
        // Isolated -10/-10, passed on relative rank 4: +28/+86.
        {"lone e5 passer", "r6k/8/8/4P3/8/8/8/K7 w - - 0 1", WHITE, 18, 76},
        {"lone e4 passer of Black", "k7/8/8/8/4p3/8/8/R6K b - - 0 1", BLACK, -18, -76},
        // Kings near the stop square e6.
        {"own king next to the stop square", "r6k/8/8/3KP3/8/8/8/8 w - - 0 1", WHITE, 18, 151},
        {"own king two from the stop square", "r6k/8/8/2K1P3/8/8/8/8 w - - 0 1", WHITE, 18, 91},
        {"enemy king two from the stop square", "r7/6k1/8/4P3/8/8/8/K7 w - - 0 1", WHITE, 18, 61},
        {"enemy king next to the stop square", "r7/8/5k2/4P3/8/8/8/K7 w - - 0 1", WHITE, 18, 1},
        // Seventh rank: a man on the promotion square cuts the bonus to 19/59;
        // an enemy piece there also blocks the held-back pawn (-30).
        {"e7 blocked by a rook", "4r3/4P3/8/8/8/8/8/K6k w - - 0 1", WHITE, -21, 49},
        {"e7 under its own queen", "n3Q3/4P3/8/8/8/8/8/K6k w - - 0 1", WHITE, 9, 49},
        {"e7 free", "n7/4P3/8/8/8/8/8/K6k w - - 0 1", WHITE, 59, 198},
        // Rook pawn: no blocked term even with a knight in front.
        {"a5 passer, enemy king a7", "8/k7/n7/P7/8/8/8/7K w - - 0 1", WHITE, 18, 1},
        {"b5 passer blocked by a knight", "8/k7/1n6/1P6/8/8/8/7K w - - 0 1", WHITE, -12, 1},
        // Structure without passers (a Black pawn stops every White one).
        {"isolated doubled", "4k3/4p3/8/8/8/4P3/4P3/4K3 w - - 0 1", WHITE, -15, -55},
        {"doubled, not isolated", "4k3/3pp3/8/8/8/4P3/3PP3/4K3 w - - 0 1", WHITE, -1, -4},
        {"held back, blocked by a knight", "4k3/3p4/8/8/2PnP3/3P4/8/4K3 w - - 0 1", WHITE, -30, 0},
        {"held back, own knight in front", "4k3/3p4/8/8/2PNP3/3P4/8/4K3 w - - 0 1", WHITE, 0, 0},
        // Connected passers: the second of two adjacent passers on rank 6
        // earns 28 x 5; an empty file between breaks the chain.
        {"connected d6 e6", "7b/8/3PP3/8/8/8/8/K6k w - - 0 1", WHITE, 98, 434},
        {"d6 f6, file e empty", "7b/8/3P1P2/8/8/8/8/K6k w - - 0 1", WHITE, 78, 274},
        {"three connected", "7b/8/3PPP2/8/8/8/8/K6k w - - 0 1", WHITE, 147, 721},
        {"connected d7 e6", "7b/3P4/4P3/8/8/8/8/K6k w - - 0 1", WHITE, 118, 523},
        {"left neighbour not passed", "7b/2p5/3PP3/8/8/8/8/K6k w - - 0 1", WHITE, 49, 147},
        // c6 and e6 passed, d5 between them held by a pawn: a pawn is no
        // blocker, and the chain is broken on d.
        {"chain broken by a stopped pawn", "7b/8/2PpP3/3P4/8/8/8/K6k w - - 0 1", WHITE, 98, 294},
        // Square rule against a bare king: +120 x 3 + 350 with White to move.
        {"unstoppable a4", "5k2/8/8/8/P7/8/8/7K w - - 0 1", WHITE, 714, 742},
        {"a4 caught, Black to move", "5k2/8/8/8/P7/8/8/7K b - - 0 1", WHITE, 4, 32},
        {"a4 caught, own king in the way", "5k2/K7/8/8/P7/8/8/8 w - - 0 1", WHITE, 4, 47},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        const Halves h = term_alone([&] { eval_pawns(c.colour); });
        EXPECT_EQ(h.mg, c.mg) << c.what << ": " << c.fen;
        EXPECT_EQ(h.eg, c.eg) << c.what << ": " << c.fen;
    }
}

}  // namespace
