// Game-level operations: a new game, a position from FEN with its key line,
// and moves given as text played as game moves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "position/attacks.h"
#include "position/draw.h"
#include "position/make_move.h"
#include "position/perft.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/picker.h"
#include "search/search_test_util.h"
#include "search/timeman.h"
#include "search/tt.h"
#include "test_support.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class Game : public ModesTest {
  protected:
    void SetUp() override { new_game(); }
    void TearDown() override {
        ModesTest::TearDown();
        time_base = tRemain = DEFAULT_CLOCK;
        tSpent = 0.0;
    }

    // Plays the moves one after another; each must be accepted silently.
    static void play(std::initializer_list<const char*> moves) {
        OutputCapture out;
        for (const char* m : moves) ASSERT_TRUE(play_move_text(m)) << m;
        EXPECT_TRUE(out.lines.empty()) << out.lines[0];
    }
};

TEST_F(Game, NewGameStartsAfresh) {
    const uint64_t start_key = hash_key;
    play({"e2e4", "e7e5"});
    total_nodes = 5;
    total_time = 7.0;
    resign_count = 3;
    tSpent = 9.0;
    tExact = true;
    stop_requested = true;
    hash_table.store(0, 1, 0, Move{}, 1, BOUND_EXACT);
    ASSERT_NE(hash_table.used_bytes, 0u);

    new_game();
    EXPECT_EQ(hash_key, start_key);
    EXPECT_EQ(hash_key, compute_hash_key());
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(mg_score, 0);
    EXPECT_EQ(eg_score, 0);
    EXPECT_EQ(total_nodes, 0u);
    EXPECT_EQ(total_time, 0.0);
    EXPECT_EQ(resign_count, 0);
    EXPECT_EQ(tSpent, 0.0);
    EXPECT_FALSE(tExact.load());
    EXPECT_FALSE(stop_requested.load());
    EXPECT_EQ(hash_table.used_bytes, 0u);
    HashEntry e;
    EXPECT_EQ(hash_table.probe(0, 1, &e), 0u);
    EXPECT_EQ(position_inconsistency(true), "");
}

TEST_F(Game, SetPositionPrintsItsKey) {
    time_base = 5000000.0;
    tRemain = 1000000.0;
    tSpent = 3.0;
    play({"e2e4"});
    OutputCapture out;
    ASSERT_TRUE(set_position_fen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 7 30"));
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(tSpent, 0.0);
    EXPECT_EQ(tRemain, time_base);
    EXPECT_EQ(hash_key, compute_hash_key());
    EXPECT_EQ(position_inconsistency(true), "");
    ASSERT_EQ(out.lines.size(), 1u);
    const std::string& line = out.lines[0];
    const std::string head = "( hash_key = ", tail = " )";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    const std::string hex = line.substr(head.size(), line.size() - head.size() - tail.size());
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    EXPECT_NE(hex[0], '0') << "leading zero";
    EXPECT_EQ(std::strtoull(hex.c_str(), nullptr, 16), hash_key);
}

TEST_F(Game, RefusedPositionChangesNothing) {
    play({"e2e4"});
    time_base = 5000000.0;
    tRemain = 1000000.0;
    tSpent = 3.0;
    const PositionSnapshot before;
    OutputCapture out;
    EXPECT_FALSE(set_position_fen("8/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_FALSE(set_position_fen_quiet("rnbqkbnr/pppppppp/8/8"));
    // A game position whose side not to move stands in check is no game
    // position: its first move could take the king.
    EXPECT_FALSE(set_position_fen("7k/8/6K1/8/8/8/8/Q7 w - - 0 1"));
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(before.differences(), "");
    EXPECT_EQ(game_ply, 1);
    EXPECT_EQ(tSpent, 3.0);
    EXPECT_EQ(tRemain, 1000000.0);
}

TEST_F(Game, MoveTexts) {
    struct Case {
        const char* fen;
        const char* text;
        bool played;
        const char* square;  // where the mover then stands
        uint8_t code;
    };
    const Case cases[] = {
        {kStart, "e2e4", true, "e4", make_code(PAWN, WHITE)},
        {kStart, "g1f3", true, "f3", make_code(KNIGHT, WHITE)},
        {kStart, "e2e5", false, "", 0},
        {kStart, "E2E4", false, "", 0},
        {kStart, "e2e4q", false, "", 0},
        {kStart, "e2e4 ", false, "", 0},
        {kStart, "e2e", false, "", 0},
        {kStart, "", false, "", 0},
        {kStart, "e7e5", false, "", 0},  // the other side's move
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8", false, "", 0},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8n", true, "e8", make_code(KNIGHT, WHITE)},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", true, "e8", make_code(QUEEN, WHITE)},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8Q", false, "", 0},
        {"4n2k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", false, "", 0},  // blocked
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", true, "g1", make_code(KING, WHITE)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", true, "c1", make_code(KING, WHITE)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", false, "", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", true, "g8", make_code(KING, BLACK)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", true, "c8", make_code(KING, BLACK)},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d1", false, "", 0},    // into check
        {"4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "g1f1", false, "", 0},  // mated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " / " + c.text);
        ASSERT_TRUE(setup_fen(c.fen));
        const PositionSnapshot before;
        OutputCapture out;
        EXPECT_EQ(play_move_text(c.text), c.played);
        EXPECT_TRUE(out.lines.empty());
        EXPECT_EQ(ply, 0);
        if (c.played) {
            EXPECT_EQ(board[square_of(c.square)], c.code);
            EXPECT_EQ(side_to_move, before.side ^ 1);
            EXPECT_EQ(game_ply, 1);
        } else {
            EXPECT_EQ(before.differences(), "");
            EXPECT_EQ(game_ply, 0);
        }
        EXPECT_EQ(position_inconsistency(true), "");
    }
}

// A game move becomes the root: the key history and the ply records move
// down by one, so that the root's record holds the game move's rights and
// en-passant file, which the next move's generation reads.
TEST_F(Game, GameMoveBecomesTheRoot) {
    ASSERT_TRUE(setup_fen("r3k3/8/8/8/3p4/8/4P3/4K2R w Kq - 0 1"));
    const uint64_t key0 = hash_key;
    play({"e1f1"});
    const uint64_t key1 = hash_key;
    EXPECT_EQ(key_history[100], key0);
    EXPECT_EQ(ply_record(0).castling, CASTLE_BLACK_QUEEN);
    EXPECT_EQ(ply_record(0).from, square_of("e1"));
    EXPECT_EQ(ply_record(-1).castling, CASTLE_WHITE_KING | CASTLE_BLACK_QUEEN);

    play({"a8b8", "e2e4"});
    EXPECT_EQ(game_ply, 3);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(key_history[99], key1);
    EXPECT_EQ(ply_record(0).ep_file, 5);  // beside the d4 pawn
    EXPECT_EQ(ply_record(0).castling, 0);
    EXPECT_EQ(ply_record(-1).to, square_of("b8"));
    EXPECT_EQ(ply_record(-2).to, square_of("f1"));
    EXPECT_EQ(hash_key, compute_hash_key());

    play({"d4e3"});  // en passant at the new root
    EXPECT_EQ(board[square_of("e4")], EMPTY);
    EXPECT_EQ(board[square_of("e3")], make_code(PAWN, BLACK));
    EXPECT_EQ(piece_count[WHITE], 2);
    EXPECT_EQ(hash_key, compute_hash_key());
    EXPECT_EQ(position_inconsistency(true), "");
}

// After Nf3 Nf6 Ng1 Ng8 the start position is back; Nf3 from there repeats
// the position after the first game move.
TEST_F(Game, KnightShuffleRepeatsAtTheRoot) {
    const uint64_t start_key = hash_key;
    {
        const Move nf3 = hand_move("g1f3");
        save_score_halves();
        make_move(nf3);
        EXPECT_EQ(is_repetition(), 0) << "no history yet";
        unmake_move(nf3);
    }
    play({"g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_EQ(hash_key, start_key);
    EXPECT_EQ(key_history[97], start_key);
    EXPECT_EQ(game_ply, 4);

    const Move nf3 = hand_move("g1f3");
    save_score_halves();
    make_move(nf3);
    EXPECT_NE(is_repetition(), 0);
    unmake_move(nf3);
    const Move nc3 = hand_move("b1c3");
    make_move(nc3);
    EXPECT_EQ(is_repetition(), 0);
    unmake_move(nc3);
}

// The incremental score halves are checked against a recount after every
// game move; a disagreement is told and the recount stands.
TEST_F(Game, ScoreSelfCheck) {
    nodes = 0;
    perft(3);  // must leave the halves as they were
    play({"e2e4", "d7d5", "e4d5"});

    mg_score = int16_t(mg_score + 7);
    OutputCapture out;
    ASSERT_TRUE(play_move_text("d8d5"));
    const int16_t mg = mg_score, eg = eg_score;
    compute_material_pst();
    EXPECT_EQ(mg_score, mg);
    EXPECT_EQ(eg_score, eg);
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "telluser err02: wrong score. Fast: " + std::to_string(mg + 7) + "/" +
                                 std::to_string(eg) + ", all: " + std::to_string(mg) + "/" +
                                 std::to_string(eg),
                             "resign"}));
    EXPECT_EQ(game_ply, 4);
}

}  // namespace
