// Thinking output: the UCI info line, the fixed-width xboard and console
// line, the fail-high line and the currmove line.
#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/make_move.h"
#include "search/driver.h"
#include "search/notation.h"
#include "search/picker.h"
#include "search/search_test_util.h"
#include "search/thinking.h"
#include "search/tt.h"
#include "test_support.h"

namespace {

class Thinking : public ModesTest {
  protected:
    void SetUp() override {
        setup_start_position();
        reset_search_tables();
        set_pv_row(0, {hand_move("e2e4"), hand_move("e7e5")});
        save_score_halves();
        search_depth = 5;
        nodes = 12345;
        elapsed(1999.0);
    }
    void TearDown() override {
        ModesTest::TearDown();
        nodes = 0;
    }

    // A stopped search clock that reads this many microseconds since the
    // search's start.
    static void elapsed(double us) {
        search_clock.start();
        search_clock.stop();
        search_start_us = search_clock.elapsed_us() - us;
    }
};

TEST_F(Thinking, UciLine) {
    set_modes(true, false);
    OutputCapture out;
    print_thinking(17);
    EXPECT_EQ(out.take_one(), "info depth 5 score cp 17 time 1 nodes 12345 pv e2e4 e7e5 ");
}

// Mate scores count moves: a mate given at ply p is mate (p + 1) / 2.
TEST_F(Thinking, UciScores) {
    set_modes(true, false);
    const std::pair<int, const char*> cases[] = {
        {32000 - 1, " score mate 1 "},
        {32000 - 3, " score mate 2 "},
        {32000 - 4, " score mate 2 "},
        {2 - 32000, " score mate -1 "},
        {1 - 32000, " score mate -1 "},
        {3 - 32000, " score mate -2 "},
        {31900, " score mate 50 "},
        {-31900, " score mate -50 "},
        {31899, " score cp 31899 "},
        {-31899, " score cp -31899 "},
        {0, " score cp 0 "},
        {-250, " score cp -250 "},
    };
    for (const auto& [score, piece] : cases) {
        SCOPED_TRACE(score);
        OutputCapture out;
        print_thinking(score);
        const std::string line = out.take_one();
        EXPECT_NE(line.find(std::string("info depth 5") + piece + "time "), std::string::npos)
            << line;
    }
}

// Columns 4, 7, 8 and 12 wide, left-justified; mate scores raw; the time in
// centiseconds; a value too wide for its column shifts the rest.
TEST_F(Thinking, FixedWidthLine) {
    struct Case {
        uint32_t depth;
        int score;
        double us;
        uint64_t count;
        const char* line;
    };
    const Case cases[] = {
        {5, 17, 1999.0, 12345, "5   17     0       12345        e4 e5 "},
        {12, 32000 - 1, 1234567.0, 999, "12  31999  123     999          e4 e5 "},
        {7, 2 - 32000, 20000.0, 0, "7   -31998 2       0            e4 e5 "},
        {100, -31999, 1234567890123.0, 1234567890123ull,
         "100 -31999 1234567891234567890123 e4 e5 "},
    };
    for (bool xboard : {true, false}) {
        set_modes(false, xboard);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            search_depth = c.depth;
            nodes = c.count;
            elapsed(c.us);
            OutputCapture out;
            print_thinking(c.score);
            EXPECT_EQ(out.take_one(), c.line);
        }
    }
}

TEST_F(Thinking, TimeIsTruncated) {
    set_modes(true, false);
    const std::pair<double, const char*> cases[] = {
        {0.0, " time 0 "}, {999.9, " time 0 "}, {1999.0, " time 1 "}, {1234567.0, " time 1234 "}};
    for (const auto& [us, piece] : cases) {
        elapsed(us);
        OutputCapture out;
        print_thinking(0);
        EXPECT_NE(out.take_one().find(piece), std::string::npos) << us;
    }
}

// An iteration in which no root move got a score has nothing to show.
TEST_F(Thinking, NoLineWithoutAScore) {
    for (bool uci : {true, false}) {
        set_modes(uci, !uci);
        OutputCapture out;
        print_thinking(-SCORE_INFINITY);
        EXPECT_TRUE(out.lines.empty());
    }
}

// The fail-high line shows the move alone and leaves the row and the made
// move as they were.
TEST_F(Thinking, FailHighShowsTheMoveAlone) {
    const bool in_check = false;
    const Move move = hand_move("d2d4");
    make_move(move);
    ASSERT_TRUE(move_was_legal(move, in_check));
    update_eval_for_move(move);
    const PositionSnapshot made;
    const PvRow row_before = pv_table[0];

    for (bool uci : {true, false}) {
        set_modes(uci, !uci);
        OutputCapture out;
        show_fail_high(move, 40);
        EXPECT_EQ(out.take_one(), uci ? "info depth 5 score cp 40 time 1 nodes 12345 pv d2d4 "
                                      : "5   40     0       12345        d4 ");
        EXPECT_EQ(made.differences(), "");
        EXPECT_EQ(pv_table[0].length, row_before.length);
        EXPECT_TRUE(same_move(pv_table[0].moves[0], row_before.moves[0]));
        EXPECT_TRUE(same_move(pv_table[0].moves[1], row_before.moves[1]));
    }
    unmake_move(move);
    EXPECT_EQ(position_inconsistency(true), "");
}

// The currmove line: nodes, the rate over one more microsecond, the root
// move being searched (already made), its number and the table's fill.
TEST_F(Thinking, CurrmoveLine) {
    struct Case {
        const char* fen;
        const char* move;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "b1c3"},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8n"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"},
    };
    ASSERT_TRUE(hash_table.resize(1));  // 16384 buckets of four entries
    for (uint32_t i = 0; i < 656; ++i) hash_table.store(i, i + 1, 0, Move{}, 1, BOUND_EXACT);
    set_modes(true, false);
    search_depth = 7;
    nodes = 2000000;
    elapsed(1000000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        ASSERT_TRUE(setup_fen(c.fen));
        root_move_count = 0;
        generate_root_moves(square_attacked(king_square(side_to_move), side_to_move ^ 1));
        root_index = root_move_count;
        for (uint32_t i = 0; i < root_move_count; ++i) {
            char text[6];
            move_to_coord(root_moves[i], uint8_t(side_to_move), text);
            if (std::string(text) == c.move) root_index = i;
        }
        ASSERT_LT(root_index, root_move_count);
        make_move(root_moves[root_index]);
        OutputCapture out;
        print_currmove_info();
        EXPECT_EQ(out.take_one(), std::string("info nodes 2000000 nps 1999998 currmove ") + c.move +
                                      " currmovenumber " + std::to_string(root_index + 1) +
                                      " hashfull 10");
        unmake_move(root_moves[root_index]);
    }
    ASSERT_TRUE(hash_table.resize(DEFAULT_HASH_MB));
}

}  // namespace
