// Draw rules: insufficient material, the fifty-move count and repetition in
// the search line and across the game history before the root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/draw.h"
#include "position/move_helpers.h"
#include "test_support.h"

using move_helpers::make_search_move;
using move_helpers::play_game_move;

TEST(Draw, Material) {
    struct Case {
        const char* what;
        const char* fen;
        int drawn;
    };
    const Case cases[] = {
        {"kings alone", "8/8/8/4k3/8/8/8/4K3 w - - 0 1", 1},
        {"king and knight against king", "8/8/8/4k3/8/8/8/4KN2 w - - 0 1", 1},
        {"king and bishop against king", "8/8/8/4k3/8/8/8/4KB2 w - - 0 1", 1},
        {"king against king and bishop", "8/8/8/4kb2/8/8/8/4K3 w - - 0 1", 1},
        {"king and bishop against king and knight", "8/8/8/4kn2/8/8/8/4KB2 w - - 0 1", 1},
        {"king and knight each", "8/8/8/4kn2/8/8/8/4KN2 b - - 0 1", 1},
        {"king and bishop each", "8/8/8/4kb2/8/8/8/4KB2 w - - 0 1", 1},
        {"king and pawn against king", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", 0},
        {"king and rook against king", "8/8/8/4k3/8/8/8/4KR2 w - - 0 1", 0},
        {"king and queen against king", "8/8/8/4k3/8/8/8/4KQ2 w - - 0 1", 0},
        {"two knights against king", "8/8/8/4k3/8/8/8/3NKN2 w - - 0 1", 0},
        {"two bishops against king", "8/8/8/4k3/8/8/8/3BKB2 w - - 0 1", 0},
        {"knight against pawn", "8/8/8/4kp2/8/8/8/4KN2 w - - 0 1", 0},
        {"knight and pawn against king", "8/8/8/4k3/8/8/4P3/4KN2 w - - 0 1", 0},
        {"king and knight against king and rook", "8/8/8/4kr2/8/8/8/4KN2 w - - 0 1", 0},
        {"the start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup_fen(c.fen));
        EXPECT_EQ(is_draw(), c.drawn);
    }
}

TEST(Draw, FiftyMoveClock) {
    struct Case {
        int clock;
        int drawn;
    };
    // Only the node reached with the clock at exactly 101 counts.
    const Case cases[] = {{0, 0}, {99, 0}, {100, 0}, {101, 1}, {102, 0}, {150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const std::string fen = "8/8/8/4k3/8/8/8/4KR2 w - - " + std::to_string(c.clock) + " 80";
        ASSERT_TRUE(setup_fen(fen));
        ASSERT_EQ(halfmove_clock, c.clock);
        EXPECT_EQ(is_draw(), c.drawn);
    }
    // Reached by a move: from 100, a quiet rook move gives the draw, a
    // capture (which resets the clock) does not.
    ASSERT_TRUE(setup_fen("8/8/8/4kp2/8/8/8/4KR2 w - - 100 80"));
    ASSERT_TRUE(make_search_move("f1f2"));
    EXPECT_EQ(is_draw(), 1);
    ASSERT_TRUE(setup_fen("8/8/8/4kp2/8/8/8/4KR2 w - - 100 80"));
    ASSERT_TRUE(make_search_move("f1f5"));
    EXPECT_EQ(halfmove_clock, 0);
    EXPECT_EQ(is_draw(), 0);
}

TEST(Draw, KnightShuffleInTheSearchLine) {
    setup_start_position();
    const char* line[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(is_repetition(), 0) << "before " << line[i];
        ASSERT_TRUE(make_search_move(line[i])) << line[i];
    }
    EXPECT_EQ(ply, 4);
    EXPECT_EQ(halfmove_clock, 4);
    EXPECT_EQ(is_repetition(), 1);
    EXPECT_EQ(is_draw(), 1);
    // One more knight move repeats the position after g1f3, 4 plies back;
    // then b8c6 reaches a new position.
    ASSERT_TRUE(make_search_move("g1f3"));
    EXPECT_EQ(is_repetition(), 1);
    ASSERT_TRUE(make_search_move("b8c6"));
    EXPECT_EQ(is_repetition(), 0);
}

TEST(Draw, RepetitionAcrossTheGameHistory) {
    setup_start_position();
    for (const char* m : {"g1f3", "g8f6", "f3g1"}) ASSERT_TRUE(play_game_move(m)) << m;
    EXPECT_EQ(game_ply, 3);
    EXPECT_EQ(halfmove_clock, 3);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(is_repetition(), 0);
    // The root move back to g8 repeats the start position, found among the
    // game positions before the root.
    ASSERT_TRUE(make_search_move("f6g8"));
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(is_repetition(), 1);
}

TEST(Draw, RepetitionAfterGameMovesAndSearchMoves) {
    // Game: g1f3 g8f6; search line: f3g1 f6g8 returns to the start position
    // two game plies before the root.
    setup_start_position();
    for (const char* m : {"g1f3", "g8f6"}) ASSERT_TRUE(play_game_move(m));
    ASSERT_TRUE(make_search_move("f3g1"));
    EXPECT_EQ(is_repetition(), 0);
    ASSERT_TRUE(make_search_move("f6g8"));
    EXPECT_EQ(is_repetition(), 1);
}

TEST(Draw, NoRepetitionBeforeAFenSetUp) {
    // The game history still holds the start position's key, but a FEN set-up
    // starts the history again: its position has nothing before it.
    setup_start_position();
    const uint64_t start_key = hash_key;
    for (const char* m : {"g1f3", "g8f6", "f3g1"}) ASSERT_TRUE(play_game_move(m));
    ASSERT_TRUE(setup_fen("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 40 3"));
    ASSERT_TRUE(make_search_move("f6g8"));
    ASSERT_EQ(hash_key, start_key);
    ASSERT_EQ(key_history[KEY_HISTORY_BASE + 1 + ply - 4], start_key);  // stale, not to be read
    EXPECT_EQ(is_repetition(), 0);
    // Played as game moves after the set-up the same shuffle does repeat.
    ASSERT_TRUE(setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 40 1"));
    for (const char* m : {"g1f3", "g8f6", "f3g1"}) ASSERT_TRUE(play_game_move(m));
    ASSERT_TRUE(make_search_move("f6g8"));
    EXPECT_EQ(is_repetition(), 1);
}

TEST(Draw, RepetitionBounds) {
    // The look-back is bounded by the clock, by the game plies before the root
    // and by the 101 slots of game history; only even distances of 4 or more
    // are compared. The keys are placed by hand.
    struct Case {
        const char* what;
        int clock;
        int game;
        int ply;
        int distance;  // plies back to the one earlier occurrence; 0 for none
        int repeated;
    };
    const Case cases[] = {
        {"4 back", 4, 4, 0, 4, 1},
        {"clock 3", 3, 10, 0, 4, 0},
        {"clock just short", 5, 10, 0, 6, 0},
        {"clock just enough", 6, 10, 0, 6, 1},
        {"game plies short", 10, 3, 0, 4, 0},
        {"game plies and search plies", 10, 2, 2, 4, 1},
        {"search plies only", 10, 0, 4, 4, 1},
        {"odd distance", 10, 10, 0, 5, 0},
        {"2 back", 10, 10, 0, 2, 0},
        {"oldest even slot from the root", 300, 300, 0, 100, 1},
        {"slot 0, from ply 1", 300, 300, 1, 102, 1},
        {"clock large, game plies enough", 300, 20, 0, 20, 1},
        {"clock large, game plies short", 300, 20, 0, 22, 0},
        // Nowhere: the walk must stop at slot 0 of the history.
        {"long clock and game, no occurrence", 300, 300, 0, 0, 0},
        {"long clock and game, no occurrence, deep ply", 300, 300, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t key = 0x0123456789abcdefull;
        for (int s = 0; s < 200; ++s) key_history[s] = 0x1000u + s;
        hash_key = key;
        halfmove_clock = uint16_t(c.clock);
        game_ply = c.game;
        ply = c.ply;
        if (c.distance > 0) key_history[KEY_HISTORY_BASE + 1 + c.ply - c.distance] = key;
        EXPECT_EQ(is_repetition(), c.repeated);
    }
    ply = 0;
    setup_start_position();
}
