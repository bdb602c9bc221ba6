// The result report: bestmove and ponder in UCI, the move played on the
// engine's own board in xboard and console mode, the console statistics, and
// what a search without a move of its own in the principal variation reports.
#include <gtest/gtest.h>

#include "position/attacks.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/notation.h"
#include "search/picker.h"
#include "search/report.h"
#include "search/search_test_util.h"
#include "search/timeman.h"
#include "search/tt.h"
#include "test_support.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class Report : public ModesTest {
  protected:
    void SetUp() override {
        setup_start_position();
        reset_search_tables();
        reset_search_statistics();
        nodes = 0;
        tSpent = 0.0;
    }
    void TearDown() override {
        ModesTest::TearDown();
        hash_table.clear();
        reset_search_statistics();
        nodes = 0;
    }

    // Both steps of the report, with the lines they wrote.
    static std::vector<std::string> report() {
        OutputCapture out;
        play_result_move();
        EXPECT_TRUE(out.lines.empty()) << "the first step wrote " << out.lines[0];
        report_search_result();
        return out.lines;
    }

    // The coordinate text of the first legal root move, as the picker orders them.
    static std::string first_root_move() {
        root_move_count = 0;
        generate_root_moves(square_attacked(king_square(side_to_move), side_to_move ^ 1));
        char text[6];
        move_to_coord(root_moves[0], uint8_t(side_to_move), text);
        return text;
    }
};

using Lines = std::vector<std::string>;

TEST_F(Report, UciBestmoveAndPonder) {
    struct Case {
        const char* what;
        const char* fen;
        std::vector<std::pair<const char*, uint8_t>> row;
        bool infinite;
        const char* line;
    };
    const Case cases[] = {
        {"two moves", kStart, {{"e2e4", 0}, {"e7e5", 0}}, false, "bestmove e2e4 ponder e7e5"},
        {"one move", kStart, {{"e2e4", 0}}, false, "bestmove e2e4"},
        {"infinite search", kStart, {{"e2e4", 0}, {"e7e5", 0}, {"g1f3", 0}}, true, "bestmove e2e4"},
        {"promotion",
         "7k/4P3/8/8/8/8/8/K7 w - - 0 1",
         {{"e7e8", PROMO_QUEEN}},
         false,
         "bestmove e7e8q"},
        {"black to move",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
         {{"c7c5", 0}, {"g1f3", 0}},
         false,
         "bestmove c7c5 ponder g1f3"},
        // A reply left over from an older line: the knight's slot read in
        // Black's list names no man that can reach f3.
        {"illegal reply", kStart, {{"e2e4", 0}, {"g1f3", 0}}, false, "bestmove e2e4"},
        {"reply of the wrong side", kStart, {{"e2e4", 0}, {"d2d4", 0}}, false, "bestmove e2e4"},
    };
    set_modes(true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        PvRow& row = pv_table[0];
        row.length = 0;
        for (const auto& [text, flags] : c.row) row.moves[row.length++] = hand_move(text, flags);
        infinite_mode = c.infinite;
        const PositionSnapshot before;
        EXPECT_EQ(report(), Lines{c.line});
        // The interface plays the move itself.
        EXPECT_EQ(before.differences(), "");
        EXPECT_EQ(game_ply, 0);
    }
}

TEST_F(Report, XboardPlaysTheMoveOnItsBoard) {
    set_modes(false, true);
    set_pv_row(0, {hand_move("e2e4"), hand_move("e7e5")});
    EXPECT_EQ(report(), Lines{"move e2e4"});
    EXPECT_EQ(board[square_of("e4")], make_code(PAWN, WHITE));
    EXPECT_EQ(board[square_of("e2")], EMPTY);
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(ply, 0);
}

// A best move that the game board refuses is reported with the error, the
// resignation and the move all the same; the board is left as it was.
TEST_F(Report, RefusedMove) {
    for (bool xboard : {true, false}) {
        ASSERT_TRUE(setup_fen("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1"));
        set_pv_row(0, {hand_move("e1d1")});  // into the rook's file
        set_modes(false, xboard);
        const PositionSnapshot before;
        const Lines lines = report();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
                  (Lines{"tellusererror err01", "resign", "move e1d1"}));
        EXPECT_EQ(lines.size(), xboard ? 3u : 10u);
        EXPECT_EQ(before.differences(), "");
    }
}

TEST_F(Report, ConsoleStatistics) {
    set_modes(false, false);
    set_pv_row(0, {hand_move("e2e4")});
    nodes = 123456;
    cuts = 1000;
    const uint64_t by_index[5] = {850, 90, 30, 10, 5};
    for (int i = 0; i < 5; ++i) cuts_at[i] = by_index[i];
    q_nodes = 61728;  // half the nodes: 61728 / 1235
    q_cuts = 50;      // below 100: the raw counts
    q_cuts_at[0] = 41;
    q_cuts_at[1] = 6;
    hash_probes = 2000;
    hash_value_cuts = 500;
    hash_move_tries = 1500;
    hash_move_cuts = 1200;
    null_probes = 300;
    null_cuts = 210;
    futility_probes = 99;
    futility_hits = 7;
    tSpent = 1234567.0;
    // The default table: 2^20 buckets of four entries, a million of them used.
    ASSERT_EQ(hash_table.bucket_count, 1u << 20);
    hash_table.used_bytes = 1000000ull * HASH_ENTRY_BYTES;

    EXPECT_EQ(report(), (Lines{
                            "move e2e4",
                            "( nodes = 123456, cuts = [77 8 2 0 0 ]% )",
                            "( q_nodes = 61728, q_cuts = [41 6 0 0 0 ]%, q/n = 49% )",
                            "( hash probes = 2000, cutoffs by value = 23%, "
                            "cutoffs by best move = 75% )",
                            "( hash full = 23% (1000000/4194304 entries )",
                            "( null move probes = 300, cutoffs = 52% )",
                            "( futility probes = 99, hits = 7% )",
                            "( tSpent=1.23457 )",
                        }));
    EXPECT_EQ(game_ply, 1);
}

TEST_F(Report, StatisticsOfASearchStoppedAtOnce) {
    set_modes(false, false);
    set_pv_row(0, {hand_move("e2e4")});
    hash_table.clear();
    const Lines lines = report();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "( nodes = 0, cuts = [0 0 0 0 0 ]% )");
    EXPECT_EQ(lines[2], "( q_nodes = 0, q_cuts = [0 0 0 0 0 ]%, q/n = 0% )");
    EXPECT_EQ(lines[3], "( hash probes = 0, cutoffs by value = 0%, cutoffs by best move = 0% )");
    EXPECT_EQ(lines[4], "( hash full = 0% (0/4194304 entries )");
    EXPECT_EQ(lines[5], "( null move probes = 0, cutoffs = 0% )");
    EXPECT_EQ(lines[6], "( futility probes = 0, hits = 0% )");
    EXPECT_EQ(lines[7], "( tSpent=0 )");
}

TEST_F(Report, SecondsInDefaultForm) {
    set_modes(false, false);
    const std::pair<double, const char*> cases[] = {{1234567.0, "( tSpent=1.23457 )"},
                                                    {12000000.0, "( tSpent=12 )"},
                                                    {0.0, "( tSpent=0 )"},
                                                    {500.0, "( tSpent=0.0005 )"}};
    for (const auto& [us, line] : cases) {
        setup_start_position();
        set_pv_row(0, {hand_move("e2e4")});
        tSpent = us;
        const Lines lines = report();
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines.back(), line);
    }
}

// What the second step prints was settled by the first: a mode or a counter
// changed in between (a command handled meanwhile) does not show.
TEST_F(Report, SecondStepPrintsWhatTheFirstTook) {
    set_modes(false, false);
    set_pv_row(0, {hand_move("e2e4")});
    OutputCapture out;
    play_result_move();
    nodes = 999;
    set_modes(true, false);
    report_search_result();
    ASSERT_EQ(out.lines.size(), 8u);
    EXPECT_EQ(out.lines[0], "move e2e4");
    EXPECT_EQ(out.lines[1], "( nodes = 0, cuts = [0 0 0 0 0 ]% )");
}

// A search that ends with an empty row 0 (stopped before any root move had a
// score) reports the first legal root move and no ponder move; whatever an
// earlier search left in the row's first slot is never offered.
TEST_F(Report, EmptyRowReportsTheFirstLegalMove) {
    const char* const fen = "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1";  // e1d1 is illegal
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(setup_fen(fen));
        const std::string first = first_root_move();
        pv_table[0].length = 0;
        pv_table[0].moves[0] = hand_move("e1d1");  // stale
        pv_table[0].moves[1] = hand_move("d2d1");
        set_modes(mode == 0, mode == 1);
        const Lines lines = report();
        ASSERT_FALSE(lines.empty());
        if (mode == 0) {
            EXPECT_EQ(lines, Lines{"bestmove " + first});
        } else {
            EXPECT_EQ(lines[0], "move " + first);
            EXPECT_EQ(lines.size(), mode == 1 ? 1u : 8u);
            EXPECT_EQ(game_ply, 1);
            EXPECT_EQ(side_to_move, BLACK);
        }
    }
}

// Mate or stalemate on the board: no move to offer.
TEST_F(Report, NoLegalMove) {
    const char* const fens[] = {
        "4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1",  // mated on the back rank
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",     // stalemate
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(mode);
            ASSERT_TRUE(setup_fen(fen));
            set_pv_row(0, {});
            pv_table[0].moves[0] = hand_move(side_to_move == WHITE ? "g1f1" : "h8g8");  // stale
            set_modes(mode == 0, mode == 1);
            const PositionSnapshot before;
            const Lines lines = report();
            if (mode == 0) {
                EXPECT_EQ(lines, Lines{"bestmove 0000"});
            } else if (mode == 1) {
                EXPECT_TRUE(lines.empty()) << lines[0];
            } else {
                ASSERT_EQ(lines.size(), 7u);  // the statistics alone
                EXPECT_EQ(lines[0].rfind("( nodes = ", 0), 0u);
            }
            EXPECT_EQ(before.differences(), "");
            EXPECT_EQ(game_ply, 0);
        }
    }
}

}  // namespace
