// Properties of the whole evaluation over many positions: colour symmetry,
// independence of the side to move where no square rule applies, and no
// trace left behind on the position or the score halves.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval_test_util.h"
#include "position/board.h"
#include "position/consistency.h"
#include "position/pawn_files.h"

namespace {

// Positions chosen to reach every term: the suites, and a few endgames that
// the recognised-endgame rules and the square rule look at.
std::vector<std::string> test_positions() {
    std::vector<std::string> fens = read_epd_fens(test_data_path("perftsuite.epd"));
    const std::vector<std::string> wac = read_epd_fens(test_data_path("wac.epd"));
    fens.insert(fens.end(), wac.begin(), wac.end());
    for (const char* fen : {
             "1n2k3/8/8/8/4P3/8/8/4K3 w - - 0 1",
             "k7/8/8/8/8/8/8/KNN5 b - - 0 1",
             "k7/8/8/8/8/8/8/KBB5 w - - 0 1",
             "5k2/8/8/8/P7/8/8/7K w - - 0 1",
             "5k2/8/8/8/P7/8/8/7K b - - 0 1",
             "6k1/8/8/8/8/8/P7/7K b - - 0 1",
             "7b/3P4/4P3/8/8/8/8/K6k w - - 0 1",
             "k7/8/8/8/8/6qr/5PPP/6K1 w - - 0 1",
             "1rk5/1p6/8/8/8/8/8/5KRR b - - 0 1",
             "r3k2r/pppq1ppp/2n2n2/8/8/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
         })
        fens.push_back(fen);
    return fens;
}

// The same placement with the other side to move and no en-passant square
// (that one belonged to the old side to move).
std::string with_other_side_to_move(const std::string& fen) {
    std::istringstream in(fen);
    std::ostringstream out;
    std::string field;
    for (int i = 0; in >> field; ++i) {
        if (i > 0) out << ' ';
        if (i == 1)
            out << (field == "b" ? 'w' : 'b');
        else if (i == 3)
            out << '-';
        else
            out << field;
    }
    return out.str();
}

TEST(EvalProperties, SuitesAreThere) {
    EXPECT_GE(read_epd_fens(test_data_path("perftsuite.epd")).size(), 126u);
    EXPECT_GE(read_epd_fens(test_data_path("wac.epd")).size(), 300u);
}

TEST(EvalProperties, FlipHelperMirrorsTheWholeFen) {
    EXPECT_EQ(flip_fen("r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 0 1"),
              "r3k2r/8/8/4pP2/8/8/8/R3K2R w kQ e6 0 1");
    EXPECT_EQ(flip_fen("4k3/8/8/8/8/8/8/4K2R w K -"), "4k2r/8/8/8/8/8/8/4K3 b k -");
}

// The mirrored position with colours swapped is the same position for the
// other side: the score of the side to move and the halves must agree.
TEST(EvalProperties, ColourFlipGivesTheSameScore) {
    for (const std::string& fen : test_positions()) {
        SETUP_OR_FAIL(fen);
        const int mg = mg_score, eg = eg_score;
        const int own = -int16_t(evaluate());
        const std::string flipped = flip_fen(fen);
        SETUP_OR_FAIL(flipped);
        EXPECT_EQ(mg_score, -mg) << fen;
        EXPECT_EQ(eg_score, -eg) << fen;
        EXPECT_EQ(-int16_t(evaluate()), own) << fen << "\nflipped: " << flipped;
    }
}

// Only the square rule against a bare king looks at the side to move; with a
// piece on each side the score from White's view does not depend on it.
TEST(EvalProperties, SideToMoveMattersOnlyForTheSquareRule) {
    int compared = 0;
    for (const std::string& fen : test_positions()) {
        SETUP_OR_FAIL(fen);
        bool bare = false;
        for (int c = 0; c < 2; ++c) bare |= phase_weight_sum[c] == piece_count[c] - 1;
        if (bare) continue;
        const int white_view = evaluate_white_view();
        const std::string other = with_other_side_to_move(fen);
        SETUP_OR_FAIL(other);
        EXPECT_EQ(evaluate_white_view(), white_view) << fen << "\nother side: " << other;
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

struct PositionCopy {
    uint8_t board[137];
    PieceList lists[2];
    KingRef kings[2];
    int32_t side, ply, counts[2], weights[2];
    int32_t rear[10][2], front[10][2];
    uint64_t key;
    uint16_t clock;
    PlyState record;

    void take() {
        std::memcpy(board, ::board, sizeof board);
        std::memcpy(lists, piece_list, sizeof lists);
        std::memcpy(kings, king_ref, sizeof kings);
        side = side_to_move;
        ply = ::ply;
        std::memcpy(counts, piece_count, sizeof counts);
        std::memcpy(weights, phase_weight_sum, sizeof weights);
        std::memcpy(rear, pawn_rear, sizeof rear);
        std::memcpy(front, pawn_front, sizeof front);
        key = hash_key;
        clock = halfmove_clock;
        record = current_record();
    }
};

bool same_position(const PositionCopy& a, const PositionCopy& b) {
    // The saved halves of the record are evaluate's to write.
    PlyState ra = a.record, rb = b.record;
    ra.saved_mg = rb.saved_mg = 0;
    ra.saved_eg = rb.saved_eg = 0;
    return std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
           std::memcmp(a.lists, b.lists, sizeof a.lists) == 0 &&
           std::memcmp(a.kings, b.kings, sizeof a.kings) == 0 && a.side == b.side &&
           a.ply == b.ply && std::memcmp(a.counts, b.counts, sizeof a.counts) == 0 &&
           std::memcmp(a.weights, b.weights, sizeof a.weights) == 0 &&
           std::memcmp(a.rear, b.rear, sizeof a.rear) == 0 &&
           std::memcmp(a.front, b.front, sizeof a.front) == 0 && a.key == b.key &&
           a.clock == b.clock && std::memcmp(&ra, &rb, sizeof ra) == 0;
}

TEST(EvalProperties, LeavesPositionAndHalvesUnchanged) {
    for (const std::string& fen : test_positions()) {
        SETUP_OR_FAIL(fen);
        const int16_t mg = mg_score, eg = eg_score;
        current_record().saved_mg = int16_t(mg + 1);  // must be overwritten
        current_record().saved_eg = int16_t(eg + 1);
        PositionCopy before, after;
        before.take();
        const int first = evaluate();
        after.take();
        EXPECT_TRUE(same_position(before, after)) << fen;
        EXPECT_EQ(mg_score, mg) << fen;
        EXPECT_EQ(eg_score, eg) << fen;
        EXPECT_EQ(current_record().saved_mg, mg) << fen;
        EXPECT_EQ(current_record().saved_eg, eg) << fen;
        EXPECT_EQ(evaluate(), first) << fen;
        EXPECT_TRUE(position_is_consistent(true)) << fen << ": " << position_inconsistency(true);
    }
}

}  // namespace
