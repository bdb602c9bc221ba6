/*
 * Checks the console commands perft, eval and fen through the fixture's captured output. Perft
 * prints the same five-line block whatever its argument and counts zero for any depth it refuses.
 * It leaves the position as it was and resets max_depth. While engine_busy is set, none of the
 * three prints anything.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "position/board.h"
#include "position/zobrist.h"
#include "protocol/console.h"
#include "protocol_fixture.h"
#include "search/game.h"

namespace {

using ConsoleTest = ProtocolTest;

TEST_F(ConsoleTest, PerftLines) {
    const std::pair<const char*, const char*> cases[] = {
        {" 1", "nodes = 20"},
        {" 2", "nodes = 400"},
        {" 3", "nodes = 8902"},
        {"", "nodes = 0"},
        {" 0", "nodes = 0"},
        {" four", "nodes = 0"},
        // Past the last ply record: refused, counted as nothing.
        {" 100", "nodes = 0"},
        {" 1000000", "nodes = 0"},
    };
    for (const auto& [args, count] : cases) {
        // Set before each run so that the check below shows perft resetting it to
        // DEFAULT_MAX_DEPTH.
        max_depth = 4;
        cmd_perft(args);
        const std::vector<std::string> out = take_lines();
        ASSERT_EQ(out.size(), 5u) << args;
        EXPECT_EQ(out[0], "");
        EXPECT_EQ(out[1], count) << args;
        // Timing lines vary, so only their prefix is checked: rfind from position 0 returns 0 only
        // on a prefix match.
        EXPECT_EQ(out[2].rfind("dt = ", 0), 0u) << out[2];
        EXPECT_EQ(out[3].rfind("Mnps = ", 0), 0u) << out[3];
        EXPECT_EQ(out[4], "");
        // A depth limit set earlier does not survive a perft.
        EXPECT_EQ(max_depth, DEFAULT_MAX_DEPTH);
    }
    // The position is as before.
    EXPECT_EQ(hash_key, compute_hash_key());
    EXPECT_TRUE(play_move_text("e2e4"));
}

TEST_F(ConsoleTest, Eval) {
    cmd_eval(" any words");
    std::vector<std::string> out = take_lines();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "Fast eval: 0 / 0");
    EXPECT_EQ(out[1], "Eval: 0");
    EXPECT_EQ(out[2], "(positive is white advantage)");
    std::ostringstream key;
    // std::hex prints the key in lower case without leading zeros.
    key << "hash key = 0x" << std::hex << hash_key;
    EXPECT_EQ(out[3], key.str());

    ASSERT_TRUE(play_move_text("e2e4"));
    cmd_eval("");
    out = take_lines();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "Fast eval: 40 / 40");
    EXPECT_EQ(out[1], "Eval: -39");
}

TEST_F(ConsoleTest, SilentWhileASearchRuns) {
    engine_busy = true;
    cmd_perft(" 2");
    cmd_eval("");
    cmd_fen("");
    engine_busy = false;
    EXPECT_TRUE(take_lines().empty());
    // Once the engine is free, fen ignores its argument and prints the current FEN.
    cmd_fen(" ignored");
    EXPECT_EQ(take_lines(),
              std::vector<std::string>{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"});
}

}  // namespace
