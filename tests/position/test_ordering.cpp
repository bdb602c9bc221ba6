#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "position/ordering.h"
#include "search/tables.h"
#include "test_support.h"

namespace {

// A move of the side to move given by origin and target text ("g1f3").
Move mv(const char* text, uint8_t flags = 0) {
    const Move m = hand_move(text, flags);
    EXPECT_NE(m.slot, 0) << "nobody on the origin square of " << text;
    return m;
}

uint32_t& history_of(const char* text) {
    const uint8_t from = square_of(text);
    return history[side_to_move][type_of(board[from]) - 1][square_of(text + 2)];
}

void start_with_clean_tables() {
    setup_start_position();
    reset_search_tables();
}

// The start position as a new game sets it up, nothing learnt yet: every
// quiet move is rated 96 plus half its piece-square gain.
TEST(ScoreMoves, StartPositionPieceSquareBytes) {
    start_with_clean_tables();
    struct Expect {
        const char* move;
        int order;
    };
    const Expect expected[] = {
        {"g1f3", 121}, {"b1c3", 121}, {"d2d4", 116}, {"e2e4", 116}, {"e2e3", 106},
        {"d2d3", 106}, {"g1h3", 101}, {"b1a3", 101}, {"a2a3", 96},  {"h2h3", 96},
        {"a2a4", 94},  {"h2h4", 94},  {"b2b4", 91},  {"c2c4", 91},  {"f2f4", 91},
        {"g2g4", 91},  {"b2b3", 89},  {"g2g3", 89},  {"c2c3", 86},  {"f2f3", 86},
    };
    std::vector<Move> list;
    for (const Expect& e : expected) list.push_back(mv(e.move));
    score_moves(list.data(), int(list.size()), nullptr);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].order, expected[i].order) << expected[i].move;
}

struct QuietCase {
    const char* fen;
    const char* move;
    uint8_t flags;
    int order;
};

// Piece-square bytes seen from either side; castling counts the king's step.
TEST(ScoreMoves, QuietPieceSquareBytes) {
    const QuietCase cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", MOVE_CASTLE_KING, 111},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", MOVE_CASTLE_QUEEN, 101},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", MOVE_CASTLE_KING, 111},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", MOVE_CASTLE_QUEEN, 101},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "g8f6", 0, 121},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "e7e5", 0, 116},
        // Moving backwards loses square value; the halving truncates toward zero.
        {"4k3/8/8/8/8/5N2/8/4K3 w - - 0 1", "f3g1", 0, 71},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1b2", 0, 103},
        {"4k3/8/8/8/8/8/1B6/4K3 w - - 0 1", "b2c1", 0, 89},
    };
    for (const QuietCase& c : cases) {
        ASSERT_TRUE(setup_fen(c.fen)) << c.fen;
        reset_search_tables();
        Move m = mv(c.move, c.flags);
        score_moves(&m, 1, nullptr);
        EXPECT_EQ(m.order, c.order) << c.fen << " " << c.move;
    }
}

struct CaptureCase {
    const char* what;
    const char* fen;
    const char* move;
    uint8_t flags;
    int main_order;     // score_moves
    int capture_order;  // score_captures
};

TEST(ScoreBoth, CapturesAndPromotions) {
    const CaptureCase cases[] = {
        {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", MOVE_CAPTURE, 203, 203},
        {"knight takes bishop", "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", MOVE_CAPTURE, 201,
         201},
        {"pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", MOVE_CAPTURE, 200, 200},
        {"queen promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", PROMO_QUEEN, 237, 237},
        {"knight promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", PROMO_KNIGHT, 212, 212},
        {"rook promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", PROMO_ROOK, 218, 218},
        {"queen promotion taking a queen", "1q2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8",
         MOVE_CAPTURE | PROMO_QUEEN, 241, 241},
        // Cheaper victims: score_moves asks the exchange, score_captures does not.
        {"queen takes pawn defended by pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5",
         MOVE_CAPTURE, 55, 55},
        {"queen takes undefended rook", "4k3/8/8/3r4/8/8/8/3QK3 w - - 0 1", "d1d5", MOVE_CAPTURE,
         201, 30},
        {"rook takes undefended pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", MOVE_CAPTURE,
         200, 25},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT,
         98, 5},
        {"king takes undefended pawn", "4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1e2", MOVE_CAPTURE, 200,
         1},
        {"king takes undefended queen", "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "e1e2", MOVE_CAPTURE,
         203, 12},
        {"king takes defended knight", "3rk3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1d2", MOVE_CAPTURE, 0,
         4},
        {"queen takes king", "4k3/8/8/8/4Q3/8/8/4K3 w - - 0 1", "e4e8", MOVE_CAPTURE, 0, 255},
    };
    for (const CaptureCase& c : cases) {
        ASSERT_TRUE(setup_fen(c.fen)) << c.fen;
        reset_search_tables();
        Move m = mv(c.move, c.flags);
        score_moves(&m, 1, nullptr);
        EXPECT_EQ(m.order, c.main_order) << "score_moves: " << c.what;
        m.order = 0;
        score_captures(&m, 1);
        EXPECT_EQ(m.order, c.capture_order) << "score_captures: " << c.what;
    }
}

// A capture of the king ends the capture scan: what follows keeps its byte.
// score_moves rates it 0 and goes on.
TEST(ScoreBoth, KingCaptureStopsOnlyTheCaptureScan) {
    ASSERT_TRUE(setup_fen("4k3/8/8/p7/4Q2n/8/8/R3K3 w - - 0 1"));
    reset_search_tables();
    Move list[3] = {mv("a1a5", MOVE_CAPTURE), mv("e4e8", MOVE_CAPTURE), mv("e4h4", MOVE_CAPTURE)};
    score_captures(list, 3);
    EXPECT_EQ(list[0].order, 25);
    EXPECT_EQ(list[1].order, 255);
    EXPECT_EQ(list[2].order, 0);

    for (Move& m : list) m.order = 0;
    score_moves(list, 3, nullptr);
    EXPECT_EQ(list[0].order, 200);  // exchange wins the undefended pawn
    EXPECT_EQ(list[1].order, 0);
    EXPECT_EQ(list[2].order, 201);  // exchange wins the undefended knight
}

// Which of the hash move, the ply's killers and its principal-variation move
// a quiet move is taken for.
TEST(ScoreMoves, HashKillerAndPvPrecedence) {
    struct Case {
        const char* what;
        const char* pv;       // first entry of the row of ply 0 (length stays 0)
        const char* killer0;  // of ply 0
        const char* killer1;
        const char* hash;
        const char* other_ply_move;  // stored as pv and killers of ply 1 only
        int g1f3, b1c3, e2e4;
    };
    const Case cases[] = {
        {"nothing learnt", nullptr, nullptr, nullptr, nullptr, nullptr, 121, 121, 116},
        {"pv move of an empty row", "g1f3", nullptr, nullptr, nullptr, nullptr, 200, 121, 116},
        {"killer 0 beats pv", "g1f3", "g1f3", nullptr, nullptr, nullptr, 199, 121, 116},
        {"both killers", "e2e4", "b1c3", "g1f3", nullptr, nullptr, 198, 199, 200},
        {"hash beats killer", nullptr, "e2e4", nullptr, "e2e4", nullptr, 121, 121, 255},
        {"other ply's entries ignored", nullptr, nullptr, nullptr, nullptr, "g1f3", 121, 121, 116},
    };
    for (const Case& c : cases) {
        start_with_clean_tables();
        if (c.pv) pv_table[0].moves[0] = mv(c.pv);
        // Stored killers carry an order byte of their own, which is ignored.
        if (c.killer0) {
            killers[0][0] = mv(c.killer0);
            killers[0][0].order = 77;
        }
        if (c.killer1) {
            killers[0][1] = mv(c.killer1);
            killers[0][1].order = 12;
        }
        if (c.other_ply_move) {
            pv_table[1].moves[0] = mv(c.other_ply_move);
            pv_table[1].length = 1;
            killers[1][0] = mv(c.other_ply_move);
        }
        Move hash{};
        if (c.hash) {
            hash = mv(c.hash);
            hash.order = 3;
        }
        Move list[3] = {mv("g1f3"), mv("b1c3"), mv("e2e4")};
        score_moves(list, 3, c.hash ? &hash : nullptr);
        EXPECT_EQ(list[0].order, c.g1f3) << c.what;
        EXPECT_EQ(list[1].order, c.b1c3) << c.what;
        EXPECT_EQ(list[2].order, c.e2e4) << c.what;
    }
}

TEST(ScoreMoves, HashMoveCapture) {
    ASSERT_TRUE(setup_fen("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1"));
    reset_search_tables();
    const Move hash = mv("d1d5", MOVE_CAPTURE);
    Move list[2] = {mv("d1d5", MOVE_CAPTURE), mv("d1d2")};
    score_moves(list, 2, &hash);
    EXPECT_EQ(list[0].order, 255);
    EXPECT_NE(list[1].order, 255);
}

// History re-rating: counters above 3 are placed between the smallest and
// the largest counter of the list, in 128..191.
TEST(ScoreMoves, HistoryScale) {
    struct Case {
        const char* what;
        uint32_t g1f3, e2e4, a2a3;
        int o_g1f3, o_e2e4, o_a2a3;
        uint32_t min, max;
    };
    const Case cases[] = {
        {"0, 10, 100", 0, 10, 100, 121, 134, 191, 0, 100},
        {"3 keeps its byte, 4 and 5 scaled", 3, 4, 5, 121, 149, 170, 3, 5},
        // The scaled product is unsigned 32-bit and wraps once a counter is
        // 2^26 above the smallest.
        {"wrapping product", 0, 1u << 26, 1u << 27, 121, 128, 128, 0, 1u << 27},
        // Counters spanning the whole unsigned range: the divisor is 2^32.
        {"full span", 0, 100, 0xffffffffu, 121, 128, 128, 0, 0xffffffffu},
    };
    for (const Case& c : cases) {
        start_with_clean_tables();
        history_of("g1f3") = c.g1f3;
        history_of("e2e4") = c.e2e4;
        history_of("a2a3") = c.a2a3;
        Move list[3] = {mv("g1f3"), mv("e2e4"), mv("a2a3")};
        score_moves(list, 3, nullptr);
        EXPECT_EQ(list[0].order, c.o_g1f3) << c.what;
        EXPECT_EQ(list[1].order, c.o_e2e4) << c.what;
        EXPECT_EQ(list[2].order, c.o_a2a3) << c.what;
        EXPECT_EQ(history_min, c.min) << c.what;
        EXPECT_EQ(history_max, c.max) << c.what;
    }
}

// Only the moves rated by their piece-square gain enter the history scale:
// not the hash move, not the killers. An en-passant capture enters it but
// keeps its own byte.
TEST(ScoreMoves, HistoryScaleInputs) {
    start_with_clean_tables();
    history_of("g1f3") = 1000;
    history_of("b1c3") = 2000;
    history_of("e2e4") = 10;
    history_of("a2a3") = 100;
    killers[0][0] = mv("b1c3");
    const Move hash = mv("g1f3");
    Move list[4] = {mv("g1f3"), mv("b1c3"), mv("e2e4"), mv("a2a3")};
    score_moves(list, 4, &hash);
    EXPECT_EQ(list[0].order, 255);
    EXPECT_EQ(list[1].order, 199);
    EXPECT_EQ(list[2].order, 128);  // the smallest counter of the scale
    EXPECT_EQ(list[3].order, 191);
    EXPECT_EQ(history_min, 10u);
    EXPECT_EQ(history_max, 100u);

    ASSERT_TRUE(setup_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
    reset_search_tables();
    history_of("e5d6") = 1000;
    history_of("e1e2") = 100;
    Move ep[3] = {mv("e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT), mv("e1e2"), mv("e1d1")};
    score_moves(ep, 3, nullptr);
    EXPECT_EQ(ep[0].order, 98);
    EXPECT_EQ(ep[1].order, 128 + 6400 / 1001);
    EXPECT_EQ(history_min, 0u);
    EXPECT_EQ(history_max, 1000u);
}

TEST(ScoreMoves, EmptyListResetsScale) {
    history_max = 5;
    history_min = 5;
    score_moves(nullptr, 0, nullptr);
    EXPECT_EQ(history_max, 0u);
    EXPECT_EQ(history_min, 0xffffffffu);
}

}  // namespace
