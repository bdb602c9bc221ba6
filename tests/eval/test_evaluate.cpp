// King shelter and king safety, trapped rooks, the bishop-pair test and the
// full evaluation with its recognised endgames.
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval_test_util.h"
#include "position/board.h"

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* AFTER_E4_FEN = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

struct ShelterCase {
    const char* fen;
    int colour;
    int shelter;
};

TEST(KingShelterClass, WindowInFrontOfTheKing) {
    const ShelterCase cases[] = {
        {START_FEN, WHITE, 0},
        {START_FEN, BLACK, 0},
        {AFTER_E4_FEN, WHITE, 6},
        // White king g1; the window is f2-h2 and f3-h3.
        {"k7/8/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, 0},
        {"k7/8/8/8/8/5N2/6PP/6K1 w - - 0 1", WHITE, 1},  // any man covers
        {"k7/8/8/8/8/8/5PP1/6K1 w - - 0 1", WHITE, 3},
        {"k7/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", WHITE, 2},
        {"k7/8/8/8/8/6P1/5PpP/6K1 w - - 0 1", WHITE, 2},  // enemy man in front
        {"k7/8/8/8/8/8/5P1P/6K1 w - - 0 1", WHITE, 6},
        {"k7/8/8/8/8/8/6P1/6K1 w - - 0 1", WHITE, 5},
        {"k7/8/8/8/8/7P/6P1/6K1 w - - 0 1", WHITE, 3},
        {"k7/8/8/8/8/6P1/5P2/6K1 w - - 0 1", WHITE, 3},
        {"k7/8/8/8/8/8/5P2/6K1 w - - 0 1", WHITE, 7},
        {"k7/8/8/8/8/5PPP/8/6K1 w - - 0 1", WHITE, 3},
        {"k7/8/8/8/8/5PP1/8/6K1 w - - 0 1", WHITE, 5},
        {"k7/8/8/8/8/8/8/6K1 w - - 0 1", WHITE, 7},
        {"k7/8/8/8/8/8/5ppp/6K1 w - - 0 1", WHITE, 7},  // enemy men never shelter
        // On the edge files the window shifts inwards to the b- and g-files.
        {"k7/8/8/8/8/8/PPP5/K7 w - - 0 1", WHITE, 0},
        {"7k/8/8/8/8/P7/1PP5/K7 w - - 0 1", WHITE, 1},
        {"k7/8/8/8/8/8/5PP1/7K w - - 0 1", WHITE, 3},
        // Far up the board: no shelter, whatever stands around the king.
        {"3RQR2/4K3/8/8/8/8/8/k7 w - - 0 1", WHITE, 7},
        {"8/3NNN2/4K3/8/8/8/8/k7 w - - 0 1", WHITE, 0},
        // Black looks down the board.
        {"6k1/5ppp/8/8/8/8/8/K7 b - - 0 1", BLACK, 0},
        {"6k1/5p1p/8/8/8/8/8/K7 b - - 0 1", BLACK, 6},
        {"6k1/5p1p/6p1/8/8/8/8/K7 b - - 0 1", BLACK, 2},
        {"8/8/8/8/8/8/4k3/K7 b - - 0 1", BLACK, 7},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        EXPECT_EQ(king_shelter_class(c.colour), c.shelter) << c.fen << " colour " << c.colour;
    }
}

constexpr int KEEP_RIGHTS = -1;

struct KingSafetyCase {
    const char* what;
    const char* fen;
    int colour;
    int rights;  // castling rights forced into the record, or KEEP_RIGHTS
    int mg;      // what eval_king_safety adds to the middlegame half
};

TEST(EvalKingSafety, ShelterCentreAndAttackers) {
    const KingSafetyCase cases[] = {
        // 48 / 3 - 75 for a king on the e-file.
        {"initial position, White", START_FEN, WHITE, KEEP_RIGHTS, -59},
        {"initial position, Black", START_FEN, BLACK, KEEP_RIGHTS, 59},
        {"after 1. e4, White", AFTER_E4_FEN, WHITE, KEEP_RIGHTS, -155},
        // 47 x (1 - 6) / 3 truncates toward zero: -78, not -79.
        {"after 1. e4 without Black's h-pawn",
         "rnbqkbnr/ppppppp1/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", WHITE, KEEP_RIGHTS, -153},
        {"king on the d-file", "k5qr/8/8/8/8/8/2PPP3/3K4 w - - 0 1", WHITE, KEEP_RIGHTS, -69},
        // Queen g3 and rook h3 at distance 2: w = 4, pen = 640.
        {"queen and rook close, no rights", "k7/8/8/8/8/6qr/5PPP/6K1 w - - 0 1", WHITE, 0, -634},
        {"queen and rook close, king-side right", "k7/8/8/8/8/6qr/5PPP/6K1 w - - 0 1", WHITE,
         CASTLE_WHITE_KING, -314},
        {"queen and rook close, queen-side right", "k7/8/8/8/8/6qr/5PPP/6K1 w - - 0 1", WHITE,
         CASTLE_WHITE_QUEEN, -314},
        {"queen and rook close, only Black's rights", "k7/8/8/8/8/6qr/5PPP/6K1 w - - 0 1", WHITE,
         CASTLE_BLACK_KING | CASTLE_BLACK_QUEEN, -634},
        // One attacker at distance 3: w = 1, halved without rights, free with.
        {"queen at distance 3, no rights", "k6r/8/8/8/6q1/8/5PPP/6K1 w - - 0 1", WHITE, 0, -14},
        {"queen at distance 3, with a right", "k6r/8/8/8/6q1/8/5PPP/6K1 w - - 0 1", WHITE,
         CASTLE_WHITE_KING, 6},
        {"queen and rook at distance 3", "k7/8/8/8/6qr/8/5PPP/6K1 w - - 0 1", WHITE, 0, -154},
        // A knight counts 1 even close by: w = 3; weight sum 16 gives 16 / 3 = 5.
        {"queen and knight close", "k7/8/8/8/8/5nq1/5PPP/6K1 w - - 0 1", WHITE, 0, -355},
        // Enemy pawns next to the king are no attackers.
        {"enemy pawns close", "kr6/q7/8/8/8/5p1p/5PPP/6K1 w - - 0 1", WHITE, 0, 6},
        // Rook and bishop: 10 - 3 = 7, too little to look at the king.
        {"rook and bishop only", "k7/8/8/8/8/6br/5PPP/6K1 w - - 0 1", WHITE, 0, 0},
        {"Black king under queen and rook", "6k1/5ppp/6QR/8/8/8/8/K7 b - - 0 1", BLACK, 0, 634},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        if (c.rights != KEEP_RIGHTS) current_record().castling = uint8_t(c.rights);
        const Halves h = term_alone([&] { eval_king_safety(c.colour); });
        EXPECT_EQ(h.mg, c.mg) << c.what << ": " << c.fen;
        EXPECT_EQ(h.eg, 0) << c.what;
    }
}

struct TrappedRookCase {
    const char* fen;
    int colour;
    int mg;
};

TEST(EvalTrappedRooks, RookShutInByItsKing) {
    const TrappedRookCase cases[] = {
        {"k7/8/8/8/8/8/7P/6KR w - - 0 1", WHITE, -250},
        {"k7/8/8/8/7P/8/8/6KR w - - 0 1", WHITE, -250},  // any pawn on the file
        {"k7/8/8/8/8/8/8/6KR w - - 0 1", WHITE, 0},      // no pawn on the h-file
        {"k7/8/8/8/8/8/7p/6KR w - - 0 1", WHITE, 0},     // only an enemy pawn there
        {"k7/8/8/8/8/8/7P/6Kr w - - 0 1", WHITE, 0},     // an enemy rook
        {"k7/8/8/8/8/8/6P1/6RK w - - 0 1", WHITE, 0},    // king h1, rook g1
        {"k7/8/8/8/8/8/6KP/7R w - - 0 1", WHITE, 0},     // king g2 is off the back rank
        {"k7/8/8/8/8/8/6P1/5KR1 w - - 0 1", WHITE, -250},
        {"k7/8/8/8/8/8/7P/5K1R w - - 0 1", WHITE, -250},
        {"k7/8/8/8/8/8/6PP/5KRR w - - 0 1", WHITE, -250},  // once per colour
        {"k7/8/8/8/8/8/7P/4K2R w - - 0 1", WHITE, 0},
        {"k7/8/8/8/8/8/P7/RK6 w - - 0 1", WHITE, -250},
        {"k7/8/8/8/8/8/1P6/1RK5 w - - 0 1", WHITE, -250},
        {"k7/8/8/8/P7/8/8/R1K5 w - - 0 1", WHITE, -250},
        {"6kr/7p/8/8/8/8/8/K7 b - - 0 1", BLACK, 250},
        {"rk6/p7/8/8/8/8/8/7K w - - 0 1", BLACK, 250},
        {"1rk5/1p6/8/8/8/8/8/7K w - - 0 1", BLACK, 250},
        {"6kR/7p/8/8/8/8/8/K7 b - - 0 1", BLACK, 0},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        const Halves h = term_alone([&] { eval_trapped_rooks(c.colour); });
        EXPECT_EQ(h.mg, c.mg) << c.fen;
        EXPECT_EQ(h.eg, 0) << c.fen;
    }
}

struct PairCase {
    const char* fen;
    uint8_t code;
    int count;
};

TEST(CountPiecePair, BishopsNextToEachOtherInTheList) {
    const PairCase cases[] = {
        {START_FEN, make_code(BISHOP, WHITE), 2},
        {START_FEN, make_code(BISHOP, BLACK), 2},
        {"k7/8/8/8/8/8/8/BB5K w - - 0 1", make_code(BISHOP, WHITE), 2},
        {"k7/8/8/8/8/8/8/BNB4K w - - 0 1", make_code(BISHOP, WHITE), 2},
        {"k7/8/8/8/8/8/8/6K1 w - - 0 1", make_code(BISHOP, WHITE), 0},
        {"kb6/8/8/8/8/8/8/7K w - - 0 1", make_code(BISHOP, WHITE), 0},
        // A lone bishop at the head of its list: the link before it is the
        // list's sentinel, not a man, even though the bishop stands on a1.
        {"k7/8/8/8/8/8/8/B5QK w - - 0 1", make_code(BISHOP, WHITE), 1},
        {"k7/8/8/8/8/8/8/b6K w - - 0 1", make_code(BISHOP, BLACK), 1},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        EXPECT_EQ(count_piece_pair(c.code), c.count) << c.fen << " code " << int(c.code);
    }
}

struct EvalCase {
    const char* what;
    const char* fen;
    int score;  // White's view
};

TEST(Evaluate, ScoresFromWhitesView) {
    const EvalCase cases[] = {
        {"initial position", START_FEN, 0},
        // ((-56 - 40) x 66 + 40 x 80) / 80 = -39.2, truncated.
        {"after 1. e4", AFTER_E4_FEN, -39},
        {"king and knight against king", "k7/8/8/8/8/8/8/KN6 w - - 0 1", 0},
        {"king and knight against king, Black to move", "k7/8/8/8/8/8/8/KN6 b - - 0 1", 0},
        {"king and bishop against king, Black's", "kb6/8/8/8/8/8/8/K7 w - - 0 1", 0},
        {"king and two knights against king", "k7/8/8/8/8/8/8/KNN5 w - - 0 1", 0},
        {"king and two knights against king, Black to move", "k7/8/8/8/8/8/8/KNN5 b - - 0 1", 0},
        {"Black's two knights against king", "knn5/8/8/8/8/8/8/K7 b - - 0 1", 0},
        // Material and squares 790/790, bishop pair +50, phase 6: 840.
        {"king and two bishops against king", "k7/8/8/8/8/8/8/KBB5 w - - 0 1", 840},
        // Sums -231/-162; the endgame half moves 433 toward the pawn: 271,
        // ((-231 - 271) x 3 + 271 x 80) / 80 = 252.
        {"king and pawn against king and knight", "1n2k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 252},
        {"king and pawn against king and knight, Black to move",
         "1n2k3/8/8/8/4P3/8/8/4K3 b - - 0 1", 252},
        {"king and knight against king and pawn", "4k3/8/8/4p3/8/8/8/1N2K3 b - - 0 1", -252},
    };
    for (const auto& c : cases) {
        SETUP_OR_FAIL(c.fen);
        EXPECT_EQ(evaluate_white_view(), c.score) << c.what << ": " << c.fen;
    }
}

TEST(Evaluate, MinorPieceEndgameRulesNeedTheExactMaterial) {
    // A pawn more, or a bishop and a knight, and the position is no draw.
    for (const char* fen : {"k7/8/8/8/8/8/P7/KN6 w - - 0 1", "k7/8/8/8/8/8/8/KBN5 w - - 0 1",
                            "k7/8/8/8/8/8/P7/KNN5 w - - 0 1"}) {
        SETUP_OR_FAIL(fen);
        EXPECT_GT(evaluate_white_view(), 0) << fen;
    }
}

TEST(Evaluate, PawnAgainstKnightSumsBeforeTheEndgameRule) {
    SETUP_OR_FAIL("1n2k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    const int16_t mg = mg_score, eg = eg_score;
    eval_pawns(WHITE);
    eval_pawns(BLACK);
    eval_king_safety(WHITE);
    eval_king_safety(BLACK);
    eval_trapped_rooks(WHITE);
    eval_trapped_rooks(BLACK);
    EXPECT_EQ(mg_score, -231);
    EXPECT_EQ(eg_score, -162);
    mg_score = mg;
    eg_score = eg;
    EXPECT_EQ(evaluate_white_view(), 252);
}

TEST(Evaluate, ReadsTheRecordOfTheCurrentPly) {
    // The same position as after 1. e4 from FEN, reached by a move at ply 1.
    SETUP_OR_FAIL(START_FEN);
    PlyState& root = current_record();
    root.saved_mg = mg_score;
    root.saved_eg = eg_score;
    uint8_t slot = 0;
    const PieceList& list = piece_list[WHITE];
    for (uint8_t n = list.head(); n != 0; n = list.next[n])
        if (list.square[n] == make_square(1, 4)) slot = n;
    ASSERT_NE(slot, 0);
    const Move e2e4 = make_move_value(make_square(3, 4), slot, 0);
    make_move(e2e4);
    update_eval_for_move(e2e4);
    ASSERT_EQ(ply, 1);
    EXPECT_EQ(mg_score, 40);
    EXPECT_EQ(eg_score, 40);
    EXPECT_EQ(evaluate(), -39);  // Black to move: White's view
    EXPECT_EQ(current_record().saved_mg, 40);
    EXPECT_EQ(current_record().saved_eg, 40);
    unmake_move(e2e4);
    EXPECT_EQ(mg_score, 0);
    EXPECT_EQ(eg_score, 0);
}

}  // namespace
