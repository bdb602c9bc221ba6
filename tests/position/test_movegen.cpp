// Move generation: order, flags, castling and en-passant conditions, the
// capture generator and the capacity of a move list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "position/move_helpers.h"
#include "position/movegen.h"
#include "position/ordering.h"
#include "test_support.h"

using move_helpers::find_move;
using move_helpers::generated_texts;
using move_helpers::move_text;
using move_helpers::texts;
using Texts = std::vector<std::string>;

namespace {

// The generated moves of one man (by origin square), in generation order,
// with their flags.
struct Entry {
    std::string text;
    int flags;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> moves_from(const Move* list, int count, const std::string& origin) {
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) {
        std::string t = move_text(list[i]);
        if (t.compare(0, 2, origin) == 0) out.push_back({t, list[i].flags});
    }
    return out;
}

std::vector<Entry> all_moves_from(const std::string& origin) {
    Move list[MAX_MOVES];
    int n = generate_moves(list, GEN_NO_ORDER, nullptr);
    return moves_from(list, n, origin);
}

std::vector<Entry> captures_from(const std::string& origin) {
    Move list[MAX_MOVES];
    int n = gen_captures(list);
    return moves_from(list, n, origin);
}

void PrintTo(const Entry& e, std::ostream* os) { *os << e.text << "/" << e.flags; }

}  // namespace

TEST(MoveGen, StartPositionOrderFollowsNewGameLists) {
    setup_start_position();
    EXPECT_EQ(generated_texts(), (Texts{"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                        "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                        "h2h3", "h2h4", "g1h3", "g1f3", "b1c3", "b1a3"}));
}

TEST(MoveGen, StartPositionFromFenOrdersKnightsBySquare) {
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    EXPECT_EQ(generated_texts(), (Texts{"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                        "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                        "h2h3", "h2h4", "b1c3", "b1a3", "g1h3", "g1f3"}));
    // Black's reply after 1.e4 walks Black's list the same way.
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_EQ(generated_texts(), (Texts{"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6",
                                        "d7d5", "e7e6", "e7e5", "f7f6", "f7f5", "g7g6", "g7g5",
                                        "h7h6", "h7h5", "b8a6", "b8c6", "g8f6", "g8h6"}));
}

TEST(MoveGen, EveryMoveNamesAManOfTheSideToMove) {
    // Kiwipete: castling, captures, promotions nowhere near; both colours.
    for (const char* fen :
         {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"}) {
        SCOPED_TRACE(fen);
        ASSERT_TRUE(setup_fen(fen));
        Move list[MAX_MOVES];
        int n = generate_moves(list, GEN_NO_ORDER, nullptr);
        if (side_to_move == WHITE) {
            EXPECT_EQ(n, 48);  // every one of them legal
        }
        std::set<uint32_t> seen;
        for (int i = 0; i < n; ++i) {
            const Move m = list[i];
            ASSERT_GE(m.slot, 1);
            ASSERT_LE(m.slot, piece_list[side_to_move].used);
            uint8_t code = board[piece_list[side_to_move].square[m.slot]];
            EXPECT_NE(code, EMPTY);
            EXPECT_EQ(colour_of(code), side_to_move);
            EXPECT_TRUE(on_board(m.to));
            bool target_enemy = board[m.to] != EMPTY && colour_of(board[m.to]) != side_to_move;
            EXPECT_EQ((m.flags & MOVE_CAPTURE) != 0, target_enemy || (m.flags & MOVE_EN_PASSANT))
                << move_text(m);
            EXPECT_TRUE(seen.insert(m.to | m.slot << 8 | m.flags << 16).second) << move_text(m);
        }
    }
}

TEST(MoveGen, PromotingPawnBetweenTwoMen) {
    struct Case {
        const char* fen;
        const char* origin;
        std::vector<Entry> all;
        std::vector<Entry> captures;
    };
    const Case cases[] = {
        // White pawn on b7, black knights on a8 and c8, b8 empty: +17 then +15 then the push.
        {"n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         "b7",
         {{"b7c8q", 0x11},
          {"b7a8q", 0x11},
          {"b7b8q", 0x01},
          {"b7c8n", 0x12},
          {"b7a8n", 0x12},
          {"b7b8n", 0x02},
          {"b7c8r", 0x13},
          {"b7a8r", 0x13},
          {"b7b8r", 0x03},
          {"b7c8b", 0x14},
          {"b7a8b", 0x14},
          {"b7b8b", 0x04}},
         {{"b7c8q", 0x11}, {"b7a8q", 0x11}, {"b7b8q", 0x01}}},
        // Black pawn on g2, white rooks on f1 and h1: -17 (f1) then -15 (h1) then the push.
        {"4k3/8/8/8/8/8/6p1/4KR1R b - - 0 1",
         "g2",
         {{"g2f1q", 0x11},
          {"g2h1q", 0x11},
          {"g2g1q", 0x01},
          {"g2f1n", 0x12},
          {"g2h1n", 0x12},
          {"g2g1n", 0x02},
          {"g2f1r", 0x13},
          {"g2h1r", 0x13},
          {"g2g1r", 0x03},
          {"g2f1b", 0x14},
          {"g2h1b", 0x14},
          {"g2g1b", 0x04}},
         {{"g2f1q", 0x11}, {"g2h1q", 0x11}, {"g2g1q", 0x01}}},
        // Blocked push, own man on one capture square: captures onto a8 only.
        {"nNB1k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         "b7",
         {{"b7a8q", 0x11}, {"b7a8n", 0x12}, {"b7a8r", 0x13}, {"b7a8b", 0x14}},
         {{"b7a8q", 0x11}}},
        // A pawn on the a-file looks at one capture square only.
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
         "a7",
         {{"a7b8q", 0x11},
          {"a7a8q", 0x01},
          {"a7b8n", 0x12},
          {"a7a8n", 0x02},
          {"a7b8r", 0x13},
          {"a7a8r", 0x03},
          {"a7b8b", 0x14},
          {"a7a8b", 0x04}},
         {{"a7b8q", 0x11}, {"a7a8q", 0x01}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        EXPECT_EQ(all_moves_from(c.origin), c.all);
        EXPECT_EQ(captures_from(c.origin), c.captures);
    }
}

TEST(MoveGen, PawnPushesAndCaptures) {
    struct Case {
        const char* fen;
        const char* origin;
        std::vector<Entry> all;
    };
    const Case cases[] = {
        // Start rank: push, then double step.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", {{"e2e3", 0}, {"e2e4", 0}}},
        {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1",
         "e2",
         {{"e2e1q", 1}, {"e2e1n", 2}, {"e2e1r", 3}, {"e2e1b", 4}}},
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", "e7", {{"e7e6", 0}, {"e7e5", 0}}},
        // Double step blocked on the far square, and on the near square.
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", "e2", {{"e2e3", 0}}},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2", {}},
        // Captures before the push: +17 (f3) then +15 (d3).
        {"4k3/8/8/8/8/3n1n2/4P3/4K3 w - - 0 1",
         "e2",
         {{"e2f3", 0x10}, {"e2d3", 0x10}, {"e2e3", 0}, {"e2e4", 0}}},
        // An own man is no capture; a pawn off its start rank gets no double step.
        {"4k3/8/8/8/3N1n2/4P3/8/4K3 w - - 0 1", "e3", {{"e3f4", 0x10}, {"e3e4", 0}}},
        // h-file: one capture square.
        {"4k3/8/8/8/8/6n1/7P/4K3 w - - 0 1", "h2", {{"h2g3", 0x10}, {"h2h3", 0}, {"h2h4", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        EXPECT_EQ(all_moves_from(c.origin), c.all);
    }
}

TEST(MoveGen, PiecesWalkTheirStepTablesInOrder) {
    struct Case {
        const char* fen;
        const char* origin;
        Texts moves;
    };
    const Case cases[] = {
        // Rook: +1 (to the own king), +16 up to and including the enemy man.
        {"4k3/8/8/8/r7/8/8/R3K3 w - - 0 1", "a1", {"a1b1", "a1c1", "a1d1", "a1a2", "a1a3", "a1a4"}},
        // With an own man on a4 the file ends at a3.
        {"4k3/8/8/8/N7/8/8/R3K3 w - - 0 1", "a1", {"a1b1", "a1c1", "a1d1", "a1a2", "a1a3"}},
        // Knight steps +18, +33, +31, +14, -18, -33, -31, -14.
        {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1",
         "d4",
         {"d4f5", "d4e6", "d4c6", "d4b5", "d4b3", "d4c2", "d4e2", "d4f3"}},
        // Bishop +17, +15, -17, -15, each to the first man.
        {"4k3/8/5p2/8/3B4/8/1P6/4K3 w - - 0 1",
         "d4",
         {"d4e5", "d4f6", "d4c5", "d4b6", "d4a7", "d4c3", "d4e3", "d4f2", "d4g1"}},
        // King +1, +17, +16, +15, -1, -17, -16, -15, off-board steps skipped.
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "a1", {"a1b1", "a1b2", "a1a2"}},
        // The king is listed last, after every other man of its side.
        {"4k3/8/8/8/8/8/8/K6Q w - - 0 1", "a1", {"a1b1", "a1b2", "a1a2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        Texts got;
        for (const Entry& e : all_moves_from(c.origin)) got.push_back(e.text);
        EXPECT_EQ(got, c.moves);
    }
    // The king last: the queen's moves come first.
    ASSERT_TRUE(setup_fen("4k3/8/8/8/8/8/8/K6Q w - - 0 1"));
    Texts all = generated_texts();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "a1a2");
    EXPECT_EQ(all.front().substr(0, 2), "h1");
}

TEST(MoveGen, CastlingConditions) {
    struct Case {
        const char* what;
        const char* fen;
        Texts castles;  // the castling moves, at the head of the list
    };
    const Case cases[] = {
        {"nothing in the way", "7k/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"e1 attacked", "7k/8/8/4r3/8/8/8/R3K2R w KQ - 0 1", {}},
        {"f1 attacked", "7k/8/8/5r2/8/8/8/R3K2R w KQ - 0 1", {"e1c1"}},
        {"g1 attacked", "7k/8/8/6r1/8/8/8/R3K2R w KQ - 0 1", {"e1c1"}},
        {"h1 attacked", "7k/8/8/7r/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"d1 attacked", "7k/8/8/3r4/8/8/8/R3K2R w KQ - 0 1", {"e1g1"}},
        {"c1 attacked", "7k/8/8/2r5/8/8/8/R3K2R w KQ - 0 1", {"e1g1"}},
        {"b1 attacked but empty", "7k/8/8/1r6/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"b1 occupied", "7k/8/8/8/8/8/8/RN2K2R w KQ - 0 1", {"e1g1"}},
        {"b1 occupied by the enemy", "7k/8/8/8/8/8/8/Rn2K2R w KQ - 0 1", {"e1g1"}},
        {"c1 occupied", "7k/8/8/8/8/8/8/R1B1K2R w KQ - 0 1", {"e1g1"}},
        {"d1 occupied", "7k/8/8/8/8/8/8/R2QK2R w KQ - 0 1", {"e1g1"}},
        {"f1 occupied", "7k/8/8/8/8/8/8/R3KB1R w KQ - 0 1", {"e1c1"}},
        {"g1 occupied", "7k/8/8/8/8/8/8/R3K1NR w KQ - 0 1", {"e1c1"}},
        {"king side right only", "7k/8/8/8/8/8/8/R3K2R w K - 0 1", {"e1g1"}},
        {"queen side right only", "7k/8/8/8/8/8/8/R3K2R w Q - 0 1", {"e1c1"}},
        {"no rights", "7k/8/8/8/8/8/8/R3K2R w - - 0 1", {}},
        {"Black's rights are not White's", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", {}},
        {"Black, nothing in the way", "r3k2r/8/8/8/8/8/8/7K b kq - 0 1", {"e8g8", "e8c8"}},
        {"Black, e8 attacked", "r3k2r/8/8/8/4R3/8/8/7K b kq - 0 1", {}},
        {"Black, f8 attacked", "r3k2r/8/8/8/5R2/8/8/7K b kq - 0 1", {"e8c8"}},
        {"Black, d8 attacked", "r3k2r/8/8/8/3R4/8/8/7K b kq - 0 1", {"e8g8"}},
        {"Black, b8 attacked but empty", "r3k2r/8/8/8/1R6/8/8/7K b kq - 0 1", {"e8g8", "e8c8"}},
        {"Black, b8 occupied", "rn2k2r/8/8/8/8/8/8/7K b kq - 0 1", {"e8g8"}},
        {"Black, king attacked by a pawn", "r3k2r/3P4/8/8/8/8/8/7K b kq - 0 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        Move list[MAX_MOVES];
        int n = generate_moves(list, GEN_NO_ORDER, nullptr);
        Texts castles;
        for (int i = 0; i < n; ++i) {
            const Move m = list[i];
            if (m.flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN)) {
                EXPECT_EQ(i, int(castles.size())) << "castling must head the list";
                EXPECT_EQ(m.slot, king_ref[side_to_move].slot);
                EXPECT_EQ(m.flags, file_of(m.to) == 6 ? MOVE_CASTLE_KING : MOVE_CASTLE_QUEEN);
                castles.push_back(move_text(m));
            }
        }
        EXPECT_EQ(castles, c.castles);
        int direct = 0;
        gen_castling(list, &direct);
        EXPECT_EQ(direct, int(c.castles.size()));
    }
}

TEST(MoveGen, EnPassantOnlyWithTheFileSet) {
    struct Case {
        const char* what;
        const char* fen;
        int force_ep_file;  // -1: as the FEN sets it
        const char* origin;
        std::vector<Entry> moves;
    };
    const Case cases[] = {
        {"after d7-d5",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         -1,
         "e5",
         {{"e5e6", 0}, {"e5d6", 0x90}}},
        {"no en-passant file", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", -1, "e5", {{"e5e6", 0}}},
        {"from the other side",
         "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1",
         -1,
         "d5",
         {{"d5d6", 0}, {"d5e6", 0x90}}},
        {"pawn on the wrong rank",
         "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1",
         4,
         "e4",
         {{"e4d5", 0x10}, {"e4e5", 0}}},
        {"pawn two files away", "4k3/8/8/3p1P2/8/8/8/4K3 w - - 0 1", 4, "f5", {{"f5f6", 0}}},
        {"Black after e2-e4",
         "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
         -1,
         "d4",
         {{"d4d3", 0}, {"d4e3", 0x90}}},
        {"Black, a-file victim",
         "4k3/8/8/8/Pp6/8/8/4K3 b - a3 0 1",
         -1,
         "b4",
         {{"b4b3", 0}, {"b4a3", 0x90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        if (c.force_ep_file >= 0) ply_record(0).ep_file = uint8_t(c.force_ep_file);
        EXPECT_EQ(all_moves_from(c.origin), c.moves);
        // The capture generator gives the same en-passant move and no push.
        std::vector<Entry> caps;
        for (const Entry& e : c.moves)
            if (e.flags & MOVE_CAPTURE) caps.push_back(e);
        EXPECT_EQ(captures_from(c.origin), caps);
    }
}

TEST(MoveGen, EnPassantAfterADoubleStepMade) {
    // Both pawns beside the target get the capture once d7-d5 has been made.
    ASSERT_TRUE(setup_fen("4k3/3p4/8/2P1P3/8/8/8/4K3 b - - 0 1"));
    Move m = find_move("d7d5");
    ASSERT_NE(m.flags, NO_MOVE_FLAGS);
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(m);
    EXPECT_EQ(all_moves_from("c5"), (std::vector<Entry>{{"c5c6", 0}, {"c5d6", 0x90}}));
    EXPECT_EQ(all_moves_from("e5"), (std::vector<Entry>{{"e5e6", 0}, {"e5d6", 0x90}}));
    unmake_move(m);
    EXPECT_EQ(all_moves_from("d7"), (std::vector<Entry>{{"d7d6", 0}, {"d7d5", 0}}));
}

TEST(MoveGen, CaptureGenerator) {
    struct Case {
        const char* fen;
        Texts captures;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {}},
        // Sliders take the first man of each direction only, in step-table order;
        // quiet squares and own men give nothing. Pawns first, king last.
        {"4k3/8/1n3p2/8/3Q4/8/3P1r2/4K3 w - - 0 1", {"d4f6", "d4b6", "d4f2", "e1f2"}},
        // A pawn pushes only onto the last rank, and only to a queen.
        {"4k3/1P6/8/8/8/8/4P3/4K3 w - - 0 1", {"b7b8q"}},
        // Knight steps in table order.
        {"4k3/8/2p1p3/1p3p2/3N4/1p3p2/2p1p3/4K3 w - - 0 1",
         {"d4f5", "d4e6", "d4c6", "d4b5", "d4b3", "d4c2", "d4e2", "d4f3", "e1e2"}},
        // Black.
        {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", {"b2a1q", "b2b1q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        Move list[MAX_MOVES];
        int n = gen_captures(list);
        EXPECT_EQ(texts(list, n), c.captures);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(list[i].flags & (MOVE_CASTLE_KING | MOVE_CASTLE_QUEEN), 0);
            int promo = list[i].flags & MOVE_PROMO_MASK;
            EXPECT_TRUE(promo == 0 || promo == PROMO_QUEEN);
        }
    }
}

TEST(MoveGen, ModeZeroLeavesOrderBytesZero) {
    ASSERT_TRUE(setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    for (int mode : {GEN_NO_ORDER, 7, -1}) {
        SCOPED_TRACE(mode);
        Move list[MAX_MOVES];
        for (Move& m : list) m = Move{0xaa, 0xaa, 0xaa, 0xab};
        int n = generate_moves(list, mode, nullptr);
        ASSERT_EQ(n, 48);
        for (int i = 0; i < n; ++i) EXPECT_EQ(list[i].order, 0) << move_text(list[i]);
    }
}

TEST(MoveGen, OrderingModesScoreTheList) {
    ASSERT_TRUE(setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    Move plain[MAX_MOVES];
    const int n = generate_moves(plain, GEN_NO_ORDER, nullptr);
    // Mode 1 is the capture scorer over the full list; the order of the moves
    // themselves never changes.
    Move scored[MAX_MOVES];
    ASSERT_EQ(generate_moves(scored, GEN_ORDER_CAPTURES, nullptr), n);
    Move expected[MAX_MOVES];
    std::copy(plain, plain + n, expected);
    score_captures(expected, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(same_move(scored[i], plain[i]));
        EXPECT_EQ(scored[i].order, expected[i].order) << move_text(plain[i]);
    }
    // Mode 2 passes the hash move on to the full scorer.
    const Move hash = plain[n / 2];
    ASSERT_EQ(generate_moves(scored, GEN_ORDER_ALL, &hash), n);
    EXPECT_EQ(scored[n / 2].order, ORDER_HASH_MOVE);
    ASSERT_EQ(generate_moves(scored, GEN_ORDER_ALL, nullptr), n);
    EXPECT_NE(scored[n / 2].order, ORDER_HASH_MOVE);
}

TEST(MoveGen, FullListStopsAtCapacity) {
    // 26 queens round the edge of the board have 277 pseudo-legal moves, more
    // than a list holds. Such material cannot come through the FEN reader, so
    // the board is filled by hand.
    setup_start_position();
    std::memset(board, 0, sizeof(board));
    for (int sq = 0; sq < 128; ++sq) {
        if (!on_board(sq)) continue;
        int r = rank_of(sq), f = file_of(sq);
        if (r == 0 || r == 7 || f == 0 || f == 7) board[sq] = make_code(QUEEN, WHITE);
    }
    board[SQ_D1] = make_code(KING, WHITE);
    board[SQ_H1] = make_code(KING, BLACK);
    rebuild_piece_lists();
    for (int c : {BLACK, WHITE}) king_ref[c] = KingRef{piece_list[c].tail(), &piece_list[c]};
    side_to_move = WHITE;
    ply = 0;
    ply_record(0).castling = 0;
    ply_record(0).ep_file = 0;

    constexpr int GUARD = 64;
    Move list[MAX_MOVES + GUARD];
    for (Move& m : list) m = Move{0xee, 0xee, 0xee, 0xee};
    int n = generate_moves(list, GEN_NO_ORDER, nullptr);
    EXPECT_EQ(n, MAX_MOVES);
    for (int i = MAX_MOVES; i < MAX_MOVES + GUARD; ++i) ASSERT_EQ(list[i].to, 0xee) << i;
    // What was kept is the head of the generation order: the first man's
    // moves come first and the list holds no move twice.
    std::set<uint32_t> seen;
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(seen.insert(list[i].to | list[i].slot << 8).second) << move_text(list[i]);
    EXPECT_EQ(list[0].slot, piece_list[WHITE].head());
    setup_start_position();
}
