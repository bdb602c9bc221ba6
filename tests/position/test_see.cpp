#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "position/see.h"
#include "test_support.h"

namespace {

struct Snapshot {
    uint8_t board_copy[137];
    PieceList lists[2];
    int32_t side;

    Snapshot() {
        std::memcpy(board_copy, board, sizeof(board));
        std::memcpy(static_cast<void*>(lists), piece_list, sizeof(piece_list));
        side = side_to_move;
    }
    bool same_as_now() const {
        return std::memcmp(board_copy, board, sizeof(board)) == 0 &&
               std::memcmp(static_cast<const void*>(lists), piece_list, sizeof(piece_list)) == 0 &&
               side == side_to_move;
    }
};

struct ExchangeCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    uint8_t flags;
    int16_t expected;
};

const ExchangeCase exchange_cases[] = {
    {"pawn takes undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", MOVE_CAPTURE,
     40},
    {"pawn takes knight defended by pawn", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5",
     MOVE_CAPTURE, 30},
    {"black pawn takes knight defended by pawn", "4k3/8/8/4p3/3N4/2P5/8/4K3 b - - 0 1", "e5", "d4",
     MOVE_CAPTURE, 30},
    {"knight takes pawn defended by pawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "d5",
     MOVE_CAPTURE, -30},
    {"queen takes pawn defended by rook, own pawn also attacks",
     "3rk3/8/8/3p4/4P3/8/8/3QK3 w - - 0 1", "d1", "d5", MOVE_CAPTURE, -50},
    {"king takes defended knight", "3rk3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1", "d2", MOVE_CAPTURE,
     15000},
    {"king takes undefended pawn", "4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1", "e2", MOVE_CAPTURE, 10},
    {"knight steps onto a square a pawn attacks", "4k3/8/8/3p4/8/6N1/8/4K3 w - - 0 1", "g3", "e4",
     0, -40},
    {"en passant onto an unattacked square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6",
     MOVE_CAPTURE | MOVE_EN_PASSANT, 0},
    // The rook behind the capturer is uncovered once the capturer is lifted.
    {"doubled rooks win the pawn", "3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", MOVE_CAPTURE,
     10},
    {"single rook loses itself for the pawn", "3rk3/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2", "d5",
     MOVE_CAPTURE, -50},
    // The bishop behind the queen on the diagonal recaptures through it.
    {"queen and bishop battery against rook defence", "4k3/4r3/8/4p3/3Q4/2B5/8/4K3 w - - 0 1", "d4",
     "e5", MOVE_CAPTURE, -50},
    // The initiator stops at a capture that already loses more than 2 and
    // is not followed further (the rook's recapture is counted, the bishop's
    // reply to it is not).
    {"initiator stops after a losing recapture", "4k3/5b2/2p5/R2p4/8/8/8/3QK3 w - - 0 1", "d1",
     "d5", MOVE_CAPTURE, -100},
    // A king may only recapture on a square the other side no longer covers.
    {"king alone recaptures the rook", "8/8/4k3/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5", MOVE_CAPTURE,
     -50},
    {"king cannot recapture a covered square", "8/8/4k3/3p4/8/1B6/8/3RK3 w - - 0 1", "d1", "d5",
     MOVE_CAPTURE, 10},
    {"king's own square opens the bishop's line", "6B1/8/4k3/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5",
     MOVE_CAPTURE, 10},
    {"initiator's king recaptures", "4k3/8/2p5/3pK3/5N2/8/8/8 w - - 0 1", "f4", "d5", MOVE_CAPTURE,
     -20},
    {"initiator's king cannot recapture a covered square", "3rk3/8/2p5/3pK3/5N2/8/8/8 w - - 0 1",
     "f4", "d5", MOVE_CAPTURE, -30},
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, ValueAndPositionRestored) {
    const ExchangeCase& c = GetParam();
    ASSERT_TRUE(setup_fen(c.fen)) << c.fen;
    const Move m = hand_move((std::string(c.from) + c.to).c_str(), c.flags);
    ASSERT_NE(m.slot, 0);
    const Snapshot before;
    EXPECT_EQ(static_exchange(m), c.expected);
    EXPECT_TRUE(before.same_as_now()) << "board, lists or side changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeTest, ::testing::ValuesIn(exchange_cases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Of two enemy pawns attacking the square, the one on square + 15 (White to
// move) or square - 17 (Black to move) is the first attacker: the c-pawn here.
TEST(LeastValuableAttacker, PawnProbeOrder) {
    ASSERT_TRUE(setup_fen("4k3/8/8/2p1p3/3P4/8/8/4K3 w - - 0 1"));
    Attacker a = least_valuable_attacker(square_of("d4"));
    ASSERT_NE(a.slot, 0);
    EXPECT_EQ(a.list, &piece_list[BLACK]);
    EXPECT_EQ(a.list->square[a.slot], square_of("c5"));

    ASSERT_TRUE(setup_fen("4k3/8/8/3p4/2P1P3/8/8/4K3 b - - 0 1"));
    a = least_valuable_attacker(square_of("d5"));
    ASSERT_NE(a.slot, 0);
    EXPECT_EQ(a.list, &piece_list[WHITE]);
    EXPECT_EQ(a.list->square[a.slot], square_of("c4"));
}

// Pawns come before pieces, and a blocked slider is passed over for the next
// man in list order.
TEST(LeastValuableAttacker, CheapestUnblockedMan) {
    // Black to move; White's bishop on a2 is blocked by its own pawn on b3,
    // so the rook on d1 is the attacker of d5.
    ASSERT_TRUE(setup_fen("4k3/8/8/3p4/8/1P6/B7/3RK3 b - - 0 1"));
    Attacker a = least_valuable_attacker(square_of("d5"));
    ASSERT_NE(a.slot, 0);
    EXPECT_EQ(a.list->square[a.slot], square_of("d1"));

    // With a pawn also attacking, the pawn is found first.
    ASSERT_TRUE(setup_fen("4k3/8/8/3p4/4P3/1P6/B7/3RK3 b - - 0 1"));
    a = least_valuable_attacker(square_of("d5"));
    ASSERT_NE(a.slot, 0);
    EXPECT_EQ(a.list->square[a.slot], square_of("e4"));

    // Nobody attacks d5: slot 0.
    ASSERT_TRUE(setup_fen("4k3/8/8/3p4/8/8/8/4K3 b - - 0 1"));
    EXPECT_EQ(least_valuable_attacker(square_of("d5")).slot, 0);
}

}  // namespace
