// The debug position checker names the first field that disagrees.
#include <gtest/gtest.h>

#include <functional>

#include "eval/material.h"
#include "position/pawn_files.h"
#include "test_support.h"

namespace {

// Each case starts from a freshly loaded start position and damages one global. rfind with start
// position 0 can only match at index 0, so the expectation holds exactly when the report begins
// with the case's prefix. A report that names some other field fails the case and is printed.
TEST(Consistency, ReportsTheCorruptedField) {
    struct Case {
        const char* expected_report_prefix;
        // Writes straight into the engine's globals after the set-up, bypassing make_move, so only
        // the consistency checker can notice the damage.
        std::function<void()> corrupt;
        // Passed on to position_inconsistency. Only the two score cases set it, since mg_score and
        // eg_score are compared only when it is true.
        bool check_scores;
    };
    const Case cases[] = {
        {"piece_count[white]: expected 16, got 15", [] { --piece_count[WHITE]; }, false},
        {"phase_weight_sum[black]: expected 48, got 47", [] { --phase_weight_sum[BLACK]; }, false},
        {"pawn_rear[5][white]: expected 1, got 2", [] { pawn_rear[5][WHITE] = 2; }, false},
        {"pawn_front sentinel", [] { pawn_front[9][BLACK] = 1; }, false},
        {"hash_key: expected", [] { hash_key ^= 1; }, false},
        {"mg_score: expected 0, got 5", [] { mg_score = 5; }, true},
        {"eg_score: expected 0, got -3", [] { eg_score = -3; }, true},
        {"white list count: expected 16, got 17", [] { ++piece_list[WHITE].count; }, false},
        {"white list tail", [] { piece_list[WHITE].prev[0] = 3; }, false},
        {"board off-board entry 136", [] { board[136] = 1; }, false},
        {"white man on square 20 listed",
         [] {
             // Unlink the e2 pawn (slot 13 in the FEN-loaded order) without
             // taking it off the board.
             piece_list[WHITE].unlink(13);
         },
         false},
        {"black list order",
         [] {
             // Swap a pawn to just before the king.
             PieceList& l = piece_list[BLACK];
             // Only the link order changes: board and counts still agree, so the list-order check
             // is the one that must report.
             l.move_before(l.head(), king_ref[BLACK].slot);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected_report_prefix);
        // Runs before every case, so damage left by the previous case cannot carry into the next
        // one.
        setup_start_position();  // rewrites the pawn-file sentinels too
        ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
        // The untouched position must pass with scores checked, so any report after corrupt()
        // comes from that damage alone.
        ASSERT_EQ(position_inconsistency(true), "");
        c.corrupt();
        std::string report = position_inconsistency(c.check_scores);
        EXPECT_EQ(report.rfind(c.expected_report_prefix, 0), 0u) << report;
    }
}

// The start position's recomputed halves are 0, so a stored 77 passes when scores are skipped and
// is reported when they are compared.
TEST(Consistency, ScoreHalvesOnlyWhenAsked) {
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    mg_score = 77;
    EXPECT_EQ(position_inconsistency(false), "");
    EXPECT_NE(position_inconsistency(true), "");
}

}  // namespace
