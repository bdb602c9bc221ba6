/*
 * Drives the xboard command handlers directly and checks the search limits, clock globals, modes,
 * hash size and position they leave, plus the lines they print. Each handler gets the text after
 * its command word, including the separator in front of it. Output goes through the fixture, and
 * take_lines returns and clears what was printed. Limits are reset before each table case, so
 * every expectation shows what a single command changes.
 */
#include <gtest/gtest.h>

#include "build_date.h"
#include "protocol/xboard.h"
#include "protocol_fixture.h"
#include "search/fen_writer.h"
#include "search/tt.h"

namespace {

using XboardTest = ProtocolTest;

// What a time or limit command leaves, from a state earlier commands left.
struct LimitCase {
    // A handler such as cmd_level, taking the argument text that follows the command word.
    void (*handler)(std::string);
    const char* args;
    uint32_t max_depth;
    uint32_t max_nodes;
    int32_t moves_to_go;
    double time_base;
    double tRemain;
    double time_inc;
    bool time_supplied;
};

TEST_F(XboardTest, TimeAndLimitCommands) {
    // Left by earlier commands: depth 9, 4000 nodes, 7 moves, 5 s, 3 s increment.
    constexpr double C = 5e6;
    // Worked example: " 40 5:30 0" reads 5 minutes 30 seconds, which is 330 s or 330e6 µs. " 0 0.5
    // 1.5" gives 30e6 base and 1.5e6 increment. The time command counts centiseconds, so 30000
    // becomes 300e6 and only tRemain changes. sd with ";5" leaves depth 0, because ';' is not
    // taken as a separator. sn clears the base and moves but not tRemain.
    const LimitCase cases[] = {
        {cmd_level, " 40 5 0", 100, 0, 40, 300e6, 300e6, 0, false},
        {cmd_level, " 0 2 12", 100, 0, 0, 120e6, 120e6, 12e6, false},
        {cmd_level, " 40 5", 100, 0, 40, 300e6, 300e6, 0, false},
        {cmd_level, " 40 0:30 0", 100, 0, 40, 30e6, 30e6, 0, false},
        {cmd_level, " 40 5:30 0", 100, 0, 40, 330e6, 330e6, 0, false},
        {cmd_level, " 40 5:3 0", 100, 0, 40, 303e6, 303e6, 0, false},
        {cmd_level, " 40 5:03 0", 100, 0, 40, 303e6, 303e6, 0, false},
        {cmd_level, " 40 -5:30 0", 100, 0, 40, 330e6, 330e6, 0, false},
        {cmd_level, " 0 0.5 1.5", 100, 0, 0, 30e6, 30e6, 1.5e6, false},
        {cmd_level, "", 100, 0, 0, 0, 0, 0, false},
        {cmd_st, " 10", 100, 0, 1, 0, 0, 10e6, false},
        {cmd_st, " 0.5", 100, 0, 1, 0, 0, 5e5, false},
        {cmd_sd, " 6", 6, 4000, 7, C, C, 3e6, false},
        {cmd_sd, ";5", 0, 4000, 7, C, C, 3e6, false},
        {cmd_sd, "\t5", 5, 4000, 7, C, C, 3e6, false},
        {cmd_sd, " -1", 0xffffffffu, 4000, 7, C, C, 3e6, false},
        {cmd_sn, " 5000", 100, 5000, 0, 0, C, 0, false},
        {cmd_time, " 30000", 9, 4000, 7, C, 300e6, 3e6, true},
        {cmd_time, " -500", 9, 4000, 7, C, -5e6, 3e6, true},
    };
    // Each case starts from the same state, so what it shows is that one handler's effect alone.
    for (const LimitCase& c : cases) {
        max_depth = 9;
        max_nodes = 4000;
        moves_to_go = 7;
        time_base = tRemain = C;
        time_inc = 3e6;
        time_supplied = false;
        c.handler(c.args);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(max_depth, c.max_depth);
        EXPECT_EQ(max_nodes, c.max_nodes);
        EXPECT_EQ(moves_to_go, c.moves_to_go);
        // The 1 µs tolerance covers rounding in products such as 0.5 times 60e6.
        EXPECT_NEAR(time_base, c.time_base, 1.0);
        EXPECT_NEAR(tRemain, c.tRemain, 1.0);
        EXPECT_NEAR(time_inc, c.time_inc, 1.0);
        EXPECT_EQ(time_supplied, c.time_supplied);
    }
    // None of these commands prints anything.
    EXPECT_TRUE(take_lines().empty());
}

TEST_F(XboardTest, LimitsCombine) {
    // sn followed by sd: the depth limit is added without dropping the node limit.
    cmd_sn(" 5000");
    cmd_sd(" 6");
    EXPECT_EQ(max_depth, 6u);
    EXPECT_EQ(max_nodes, 5000u);
}

TEST_F(XboardTest, NothingChangesWhileASearchRuns) {
    // While a search runs, every handler here leaves all state alone. Only the time command tells
    // the user.
    engine_busy = true;
    for (auto handler : {cmd_level, cmd_st, cmd_sd, cmd_sn, cmd_protover, cmd_memory})
        handler(" 3 3 3");
    cmd_setboard(" 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_TRUE(take_lines().empty());
    cmd_time(" 100");
    EXPECT_EQ(take_lines(),
              std::vector<std::string>{"telluser time command recieved while engine is busy"});
    // The flag is cleared before the checks, which compare against the fixture's start-up values.
    engine_busy = false;
    EXPECT_EQ(max_depth, DEFAULT_MAX_DEPTH);
    EXPECT_EQ(max_nodes, 0u);
    EXPECT_EQ(moves_to_go, 0);
    EXPECT_EQ(time_base, DEFAULT_CLOCK);
    EXPECT_EQ(tRemain, DEFAULT_CLOCK);
    EXPECT_FALSE(time_supplied);
    EXPECT_FALSE(xboard_mode.load());
    EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(DEFAULT_HASH_MB));
    EXPECT_EQ(position_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST_F(XboardTest, ModesAndTheirLines) {
    uci_mode = true;
    // Switching to xboard clears UCI mode and prints a single build-date line.
    cmd_xboard("");
    EXPECT_TRUE(xboard_mode.load());
    EXPECT_FALSE(uci_mode.load());
    std::vector<std::string> out = take_lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(is_build_date_line(out[0])) << out[0];

    uci_mode = true;
    // protover also leaves UCI mode and announces the feature list.
    cmd_protover(" 2");
    EXPECT_FALSE(uci_mode.load());
    EXPECT_EQ(take_lines(), std::vector<std::string>{
                                "feature myname=\"Obrin v.071\" setboard=1 analyze=1 san=0 "
                                "colors=0 pause=0 usermove=0 time=1 draw=0 sigterm=0 sigint=0 "
                                "memory=1 done=1 "});
}

TEST_F(XboardTest, Memory) {
    cmd_memory("     1");
    EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(1));
    cmd_memory(" 2");
    EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(2));
    EXPECT_TRUE(take_lines().empty());
    // Resizes to 64 MB after the checks; nothing is expected of this call.
    cmd_memory(" 64");
}

TEST_F(XboardTest, Setboard) {
    // Setting up a position resets tRemain from time_base.
    time_base = 7e6;
    // Leading spaces and tabs before the FEN are skipped.
    cmd_setboard(" \t 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(position_fen(), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(tRemain, 7e6);
    std::vector<std::string> out = take_lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("( hash_key = ", 0), 0u) << out[0];
    // No search starts outside analysis.
    EXPECT_FALSE(engine_busy.load());
    // Empty, blank, unreadable or ';'-prefixed arguments are refused, and the earlier position
    // stays.
    for (const char* args : {"", "   ", " rubbish", ";4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}) {
        cmd_setboard(args);
        EXPECT_EQ(take_lines(), std::vector<std::string>{"Illegal position"}) << args;
        EXPECT_EQ(position_fen(), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    }
}

}  // namespace
