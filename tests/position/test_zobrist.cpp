// Position keys: the drawn numbers, the start key and the incremental update.
#include <gtest/gtest.h>

#include <random>

#include "position/make_move.h"
#include "position/zobrist.h"
#include "test_support.h"

namespace {

// Pins the seed's first two draws and the first piece key, so any change to the seed or to the
// order keys are drawn in fails here; index 0 of the en passant and castling tables is zero, so
// "none" adds no term.
TEST(Keys, GeneratorAndFirstKey) {
    std::mt19937 gen(KEY_SEED);
    EXPECT_EQ(gen(), 3499211612u);
    EXPECT_EQ(gen(), 581869302u);
    setup_start_position();
    EXPECT_EQ(piece_keys[0][0][0], 0xd091bb5c22ae9ef6ull);
    EXPECT_EQ(ep_keys[0], 0u);
    EXPECT_EQ(castle_keys[0], 0u);
}

// The key that make_move updates step by step must equal a full recount by compute_hash_key, and
// unmake_move must restore the start key exactly.
TEST(Keys, StartPositionAndAfterE4) {
    setup_start_position();
    EXPECT_EQ(hash_key, 0x94984026b52ec8f6ull);
    Move m = hand_move("e2e4");
    make_move(m);
    EXPECT_EQ(current_record().ep_file, 0);
    EXPECT_EQ(hash_key, 0x11c219a6d6579b65ull);
    EXPECT_EQ(compute_hash_key(), 0x11c219a6d6579b65ull);
    unmake_move(m);
    EXPECT_EQ(hash_key, 0x94984026b52ec8f6ull);
}

TEST(Keys, NewGameRedrawsTheSameKeys) {
    setup_start_position();
    uint64_t first = hash_key;
    uint64_t last_castle = castle_keys[15];
    setup_start_position();
    EXPECT_EQ(hash_key, first);
    EXPECT_EQ(castle_keys[15], last_castle);
}

// For each placement the Black-to-move key is the bitwise complement of the White one.
TEST(Keys, BlackToMoveIsTheComplement) {
    const char* placements[] = {"4k3/8/8/8/8/8/8/4K3", "r3k2r/pppq1ppp/8/8/8/8/PPP2PPP/R3K2R",
                                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"};
    for (const char* p : placements) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(setup_fen(std::string(p) + " w KQkq - 0 1"));
        uint64_t white = hash_key;
        ASSERT_TRUE(setup_fen(std::string(p) + " b KQkq - 0 1"));
        EXPECT_EQ(hash_key, ~white);
    }
}

TEST(Keys, NoRightsNoEnPassantHasNoExtraTerm) {
    ASSERT_TRUE(setup_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    // Keys index as [code - 2][file][rank]: e1 is file 4, rank 0, and e8 is file 4, rank 7; White
    // to move adds no term of its own.
    uint64_t expected =
        piece_keys[make_code(KING, WHITE) - 2][4][0] ^ piece_keys[make_code(KING, BLACK) - 2][4][7];
    EXPECT_EQ(hash_key, expected);
}

}  // namespace
