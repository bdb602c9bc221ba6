/*
 * Drives the UCI handlers directly on the fixture's freshly reset engine: identification, the
 * limits that parse_go_params leaves, the Hash option and position set-up. Each test reads the
 * globals the handler writes and the lines captured from its output. engine_busy is set in places
 * to show that setoption and position do nothing while a search runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "position/board.h"
#include "protocol/uci.h"
#include "protocol_fixture.h"
#include "search/fen_writer.h"
#include "search/tt.h"

namespace {

// Time fields become infinite when go names only a depth or a node count.
constexpr double INF = std::numeric_limits<double>::infinity();

using UciTest = ProtocolTest;

// uci turns uci_mode on without turning xboard_mode off, and lists one spin option before uciok.
TEST_F(UciTest, IdentificationSetsUciMode) {
    xboard_mode = true;
    cmd_uci("");
    EXPECT_EQ(take_lines(), (std::vector<std::string>{
                                "id name Obrin v.071", "id author Aldo Quenby",
                                "option name Hash type spin default 64 min 0 max 2048", "uciok"}));
    EXPECT_TRUE(uci_mode.load());
    EXPECT_TRUE(xboard_mode.load());
}

// What one go leaves in the limits, from a state that earlier commands left.
struct GoCase {
    const char* args;
    int side;
    uint32_t max_depth;
    uint32_t max_nodes;
    int32_t moves_to_go;
    double time_base;
    double tRemain;
    double time_inc;
    bool time_supplied;
    bool infinite;
    bool pondering;
};

// Times are in milliseconds and scaled by 1000, so wtime 60000 becomes 60e6, and only the mover's
// time and increment are used. movetime 2000 leaves no base, one move to go and 2e6 as increment.
// Words after infinite have no effect in these rows. A time word for the other side alone resets
// the limits but leaves the clock and time_supplied untouched.
TEST_F(UciTest, GoParameters) {
    // Left by earlier commands: 7 moves to go, 3 s increment, depth 9,
    // 4000 nodes, 5 s on the clock.
    constexpr double C = 5e6;
    const GoCase cases[] = {
        // A bare go, or go ponder alone, keeps every limit.
        {"", WHITE, 9, 4000, 7, C, C, 3e6, false, false, false},
        {" ponder", WHITE, 9, 4000, 7, C, C, 3e6, false, false, true},
        {" movestogo 30", WHITE, 9, 4000, 30, C, C, 3e6, false, false, false},
        {" winc 1000", WHITE, 9, 4000, 7, C, C, 1e6, false, false, false},
        // Limit words start from moves-to-go 0, no increment, depth 100, no node limit.
        {" wtime 60000 btime 30000 winc 1000 binc 500", BLACK, 100, 0, 0, 30e6, 30e6, 5e5, true,
         false, false},
        {" wtime 60000 btime 30000 winc 1000 binc 500", WHITE, 100, 0, 0, 60e6, 60e6, 1e6, true,
         false, false},
        {" wtime 60000 btime 60000", WHITE, 100, 0, 0, 60e6, 60e6, 0, true, false, false},
        {" movetime 2000", WHITE, 100, 0, 1, 0, 0, 2e6, false, false, false},
        {" depth 8", WHITE, 8, 0, 0, INF, INF, 0, false, false, false},
        {" depth 8 wtime 1000", WHITE, 100, 0, 0, 1e6, 1e6, 0, true, false, false},
        {" nodes 50000", WHITE, 100, 50000, 0, INF, INF, 0, false, false, false},
        {" infinite", WHITE, 100, 0, 0, C, C, 0, false, true, false},
        {" infinite ponder depth 3", WHITE, 100, 0, 0, C, C, 0, false, true, false},
        {" depth 3 infinite", WHITE, 3, 0, 0, INF, INF, 0, false, true, false},
        {" ponder wtime 1000 btime 1000", WHITE, 100, 0, 0, 1e6, 1e6, 0, true, false, true},
        {" movestogo 30 wtime 1000", WHITE, 100, 0, 30, 1e6, 1e6, 0, true, false, false},
        {" searchmoves e2e4 d2d4 depth 5", WHITE, 5, 0, 0, INF, INF, 0, false, false, false},
        {",depth;6", WHITE, 6, 0, 0, INF, INF, 0, false, false, false},
        {" wtime", WHITE, 100, 0, 0, 0, 0, 0, true, false, false},
        {" btime 1000", WHITE, 100, 0, 0, C, C, 0, false, false, false},
    };
    for (const GoCase& c : cases) {
        if (c.side == BLACK)
            ASSERT_TRUE(set_position_fen_quiet("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"));
        else
            new_game();
        moves_to_go = 7;
        time_inc = 3e6;
        max_depth = 9;
        max_nodes = 4000;
        time_base = tRemain = C;
        time_supplied = false;
        infinite_mode = false;
        // pondering starts true so each row shows whether go clears it: only rows with ponder
        // before any infinite end with it true.
        pondering = true;
        run_until_told = false;
        parse_go_params(c.args);
        SCOPED_TRACE(std::string("go") + c.args);
        EXPECT_EQ(max_depth, c.max_depth);
        EXPECT_EQ(max_nodes, c.max_nodes);
        EXPECT_EQ(moves_to_go, c.moves_to_go);
        EXPECT_EQ(time_base, c.time_base);
        EXPECT_EQ(tRemain, c.tRemain);
        EXPECT_EQ(time_inc, c.time_inc);
        EXPECT_EQ(time_supplied, c.time_supplied);
        EXPECT_EQ(infinite_mode.load(), c.infinite);
        // run_until_told follows infinite in every row.
        EXPECT_EQ(run_until_told.load(), c.infinite);
        EXPECT_EQ(pondering.load(), c.pondering);
    }
    EXPECT_TRUE(take_lines().empty());
}

// The name is matched only as Hash or hash, and both the name and value words are needed. A value
// with no number gives a one-bucket table, and engine_busy blocks the change.
TEST_F(UciTest, SetoptionHash) {
    cmd_setoption(" name Hash value 1");
    EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(1));
    cmd_setoption(" name hash value 2");
    EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(2));
    // Other spellings, other options and other forms change nothing.
    for (const char* args : {" name HASH value 1", " name Threads value 1", " Hash value 1",
                             " name Hash 1", " name Hash"}) {
        cmd_setoption(args);
        EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(2)) << args;
    }
    // No number: the smallest table.
    cmd_setoption(" name Hash value");
    EXPECT_EQ(hash_table.bucket_count, 1u);
    // Never under a running search.
    engine_busy = true;
    cmd_setoption(" name Hash value 2");
    EXPECT_EQ(hash_table.bucket_count, 1u);
    engine_busy = false;
    EXPECT_TRUE(take_lines().empty());
    // Back to the advertised default of 64, so later tests find the usual table.
    cmd_setoption(" name Hash value 64");
}

// The move list is played up to the first move that is not legal, and the rest is dropped. A FEN
// after spaces and a tab is read, and its halfmove clock is 0 after e2e4 and 1 after the king
// move.
TEST_F(UciTest, PositionCommands) {
    const std::pair<const char*, const char*> cases[] = {
        {" startpos moves e2e4 e7e5",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"},
        {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {" startpos moves", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        // The list ends at the first move that is no legal move.
        {" startpos moves e2e4 e2e4 d2d4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {" startpos moves e2e4 e7e5 E2E4 d2d4",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"},
        {" fen \t 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7",
         "8/3k4/8/8/4P3/8/8/4K3 w - - 1 2"},
    };
    for (const auto& [args, fen] : cases) {
        cmd_position(args);
        EXPECT_EQ(position_fen(), fen) << "position" << args;
    }
    // Only the FEN set-up prints its key line.
    const std::vector<std::string> out = take_lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("( hash_key = ", 0), 0u) << out[0];
}

// A missing FEN or a bad piece letter prints "Illegal position" and keeps the position from
// startpos e2e4. Under engine_busy, position is ignored, so game_ply stays 1.
TEST_F(UciTest, RefusedPositions) {
    cmd_position(" startpos moves e2e4");
    for (const char* args : {" fen", " fen   ", " fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1 moves e2e4"}) {
        cmd_position(args);
        EXPECT_EQ(take_lines(), std::vector<std::string>{"Illegal position"}) << args;
    }
    EXPECT_EQ(position_fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // Not under a running search.
    engine_busy = true;
    cmd_position(" startpos");
    engine_busy = false;
    EXPECT_EQ(game_ply, 1);
}

}  // namespace
