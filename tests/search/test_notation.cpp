// Move notation: coordinate text, short algebraic text with its
// disambiguation, and principal variations printed from the root.
#include <gtest/gtest.h>

#include "search/notation.h"
#include "search/search_test_util.h"
#include "test_support.h"

namespace {

class Notation : public ModesTest {
  protected:
    void SetUp() override { reset_search_tables(); }

    // Row 0 printed from the current position in the given mode.
    static std::string printed(bool uci) {
        set_modes(uci, !uci);
        std::string line = "pv ";
        print_pv(0, line);
        return line.substr(3);
    }
};

TEST_F(Notation, OneMoveInBothForms) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;  // origin and target
        uint8_t flags;
        const char* coord;
        const char* san;
    };
    const Case cases[] = {
        {"pawn step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 0, "e2e4",
         "e4"},
        {"promotion to a knight", "7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8", PROMO_KNIGHT, "e7e8n",
         "e8N"},
        {"capture promoting to a queen", "4r2k/3P4/8/8/8/8/8/K7 w - - 0 1", "d7e8",
         MOVE_CAPTURE | PROMO_QUEEN, "d7e8q", "dxe8Q"},
        {"under-promotion to a rook", "k7/8/8/8/8/8/1p6/7K b - - 0 1", "b2b1", PROMO_ROOK, "b2b1r",
         "b1R"},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT,
         "e5d6", "exd6"},
        {"castling king side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", MOVE_CASTLE_KING,
         "e1g1", "OO"},
        {"castling queen side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", MOVE_CASTLE_QUEEN,
         "e8c8", "OOO"},
        {"king capture", "4k3/8/8/8/8/8/5p2/6K1 w - - 0 1", "g1f2", MOVE_CAPTURE, "g1f2", "Kxf2"},
        {"knights told apart by file", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", 0, "b1d2",
         "Nbd2"},
        {"rooks on one file told apart by rank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", 0,
         "a1a3", "R1a3"},
        {"queens on the file and the rank", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", 0, "a1b2",
         "Qa1b2"},
        {"rival rook blocked", "4k3/8/8/8/8/8/4K3/R2N3R w - - 0 1", "a1b1", 0, "a1b1", "Rb1"},
        {"rival rook with a free path", "4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1b1", 0, "a1b1",
         "Rab1"},
        {"pinned rival still counts", "4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "b1d2", 0, "b1d2",
         "Nbd2"},
        {"black knights on one file", "4k3/8/2n5/8/2n1P3/8/8/4K3 b - - 0 1", "c6e5", 0, "c6e5",
         "N6e5"},
        {"black capture", "4k3/8/8/3n4/8/4P3/8/4K3 b - - 0 1", "d5e3", MOVE_CAPTURE, "d5e3",
         "Nxe3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        const Move m = hand_move(c.move, c.flags);
        ASSERT_NE(m.slot, 0);
        char coord[6];
        std::memset(coord, 'x', sizeof coord);
        move_to_coord(m, uint8_t(side_to_move), coord);
        EXPECT_STREQ(coord, c.coord);
        EXPECT_EQ(coord[5], '\0');

        save_score_halves();
        set_pv_row(0, {m});
        EXPECT_EQ(printed(true), std::string(c.coord) + " ");
        EXPECT_EQ(printed(false), std::string(c.san) + " ");
    }
}

// The coordinate text needs the side whose list holds the moving man.
TEST_F(Notation, CoordinateTextReadsTheGivenSide) {
    setup_start_position();
    const Move reply = hand_move("e7e5");
    char coord[6];
    move_to_coord(reply, BLACK, coord);
    EXPECT_STREQ(coord, "e7e5");
}

TEST_F(Notation, EmptyRowPrintsNothing) {
    setup_start_position();
    save_score_halves();
    pv_table[0].length = 0;
    EXPECT_EQ(printed(true), "");
    EXPECT_EQ(printed(false), "");
}

const char* const kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Each move's man is found where it stands after the moves before it, and
// the whole line is taken back afterwards.
TEST_F(Notation, LinesArePlayedAndTakenBack) {
    struct Case {
        const char* fen;
        std::vector<std::pair<const char*, uint8_t>> moves;  // origins as at the root
        const char* coord;
        const char* san;
    };
    const Case cases[] = {
        {kStartFen,
         {{"e2e4", 0}, {"e7e5", 0}, {"g1f3", 0}, {"b8c6", 0}},
         "e2e4 e7e5 g1f3 b8c6 ",
         "e4 e5 Nf3 Nc6 "},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         {{"d5e6", MOVE_CAPTURE},
          {"d7e6", MOVE_CAPTURE},
          {"e1g1", MOVE_CASTLE_KING},
          {"e8c8", MOVE_CASTLE_QUEEN}},
         "d5e6 d7e6 e1g1 e8c8 ",
         "dxe6 dxe6 OO OOO "},
        // A row may hold the tail of an older line whose moves name the men
        // of another position: the line ends at its first move that is not
        // legal where it stands. Here the knight's slot, read in Black's
        // list, names no man that reaches f3; then a white pawn moving back.
        {kStartFen, {{"e2e4", 0}, {"g1f3", 0}, {"e7e5", 0}}, "e2e4 ", "e4 "},
        {kStartFen, {{"e2e4", 0}, {"e7e5", 0}, {"g8f6", 0}}, "e2e4 e7e5 ", "e4 e5 "},
        {kStartFen, {{"e2e4", 0}, {"e7e5", 0}, {"e2e4", 0}}, "e2e4 e7e5 ", "e4 e5 "},
        {kStartFen, {{"e7e5", 0}, {"e2e4", 0}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        PvRow& row = pv_table[0];
        row.length = 0;
        for (const auto& [text, flags] : c.moves) row.moves[row.length++] = hand_move(text, flags);
        save_score_halves();
        const PositionSnapshot before;
        EXPECT_EQ(printed(true), c.coord);
        EXPECT_EQ(before.differences(), "");
        EXPECT_EQ(printed(false), c.san);
        EXPECT_EQ(before.differences(), "");
        EXPECT_EQ(position_inconsistency(true), "");
    }
}

// A man that moves twice in the line: its second origin is where the first
// move put it.
TEST_F(Notation, SecondMoveOfOneManStartsWhereTheFirstEnded) {
    setup_start_position();
    const Move knight_out = hand_move("g1f3");
    const Move reply = hand_move("g8f6");
    const Move knight_on = make_move_value(square_of("g5"), knight_out.slot, 0);
    set_pv_row(0, {knight_out, reply, knight_on});
    save_score_halves();
    EXPECT_EQ(printed(true), "g1f3 g8f6 f3g5 ");
    EXPECT_EQ(printed(false), "Nf3 Nf6 Ng5 ");
}

}  // namespace
