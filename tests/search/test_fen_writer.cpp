// The FEN writer: the game position as one line of FEN.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "search/fen_writer.h"
#include "search/game.h"
#include "search/search_test_util.h"
#include "test_support.h"

namespace {

TEST(FenWriter, PositionsAndGameMoves) {
    struct Case {
        const char* fen;  // nullptr: a new game
        std::vector<const char*> moves;
        const char* written;
    };
    const Case cases[] = {
        {nullptr, {}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {nullptr, {"e2e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {nullptr, {"e2e4", "e7e5"}, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"},
        {nullptr,
         {"g1f3", "g8f6", "f3g1"},
         "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {}, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        // A move that gives up a castling right also starts the clock again.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1f1"}, "r3k2r/8/8/8/8/8/8/R4K1R b kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         {"e1f1", "e8d8"},
         "r2k3r/8/8/8/8/8/8/R4K1R w - - 0 2"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1", {"a8a1"}, "4k2r/8/8/8/8/8/8/r3K2R w K - 0 1"},
        // Neither the en-passant square nor the full-move number of a set-up
        // is written back.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 5 30", {}, "4k3/8/8/3pP3/8/8/8/4K3 w - - 5 1"},
        {"8/8/8/8/8/8/8/K6k b - - 0 1", {}, "8/8/8/8/8/8/8/K6k b - - 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        if (c.fen == nullptr)
            new_game();
        else
            ASSERT_TRUE(setup_fen(c.fen));
        for (const char* m : c.moves) ASSERT_TRUE(play_move_text(m)) << m;
        EXPECT_EQ(position_fen(), c.written);
        OutputCapture out;
        print_fen();
        EXPECT_EQ(out.lines, std::vector<std::string>{c.written});
    }
}

// Every position of the suites, written and read back, is the same position
// and is written the same way again.
TEST(FenWriter, WrittenTextReadsBackAsTheSamePosition) {
    int checked = 0;
    for (const char* file : {"perftsuite.epd", "wac.epd"}) {
        std::ifstream in(test_data_path(file));
        ASSERT_TRUE(in) << file;
        std::string line;
        while (std::getline(in, line)) {
            // The four fields before the first operation of the line.
            std::istringstream fields(line);
            std::string placement, side, rights, ep;
            if (!(fields >> placement >> side >> rights >> ep)) continue;
            const std::string fen = placement + " " + side + " " + rights + " " + ep + " 0 1";
            SCOPED_TRACE(fen);
            ASSERT_TRUE(setup_fen(fen));
            const PositionSnapshot read;
            const std::string written = position_fen();
            EXPECT_EQ(written.substr(0, placement.size() + side.size() + 2),
                      placement + " " + side + " ");
            ASSERT_TRUE(setup_fen(written));
            EXPECT_EQ(position_fen(), written);
            EXPECT_EQ(std::memcmp(read.squares, board, sizeof(read.squares)), 0);
            EXPECT_EQ(ply_record(0).castling, read.root.castling);
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
}

}  // namespace
