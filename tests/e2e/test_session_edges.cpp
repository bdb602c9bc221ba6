// Sessions at the edges of what interfaces send: FEN fields apart by runs of
// white space, a UCI search after xboard and uci, and a search stopped in the
// middle of a root move's re-search.
#include <gtest/gtest.h>

#include "engine_process.h"
#include "session_helpers.h"

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The side-to-move field of a FEN text.
char side_of(const std::string& fen) {
    const size_t blank = fen.find(' ');
    return blank == std::string::npos ? '?' : fen[blank + 1];
}

// Whether the engine takes the move in the position: the side to move
// changes only when the move is legal there.
bool legal_in(EngineProcess& engine, const std::string& position, const std::string& move) {
    engine.write_line("position " + position);
    const char before = side_of(fen_of(engine));
    engine.write_line("position " + position + " moves " + move);
    return side_of(fen_of(engine)) != before;
}

// The line that follows "prefix " in a bestmove or move line.
std::string move_of(const std::optional<std::string>& line, const std::string& prefix) {
    if (!line) return "(none)";
    std::string move = line->substr(prefix.size());
    return move.substr(0, move.find(' '));
}

// Between the fields of a FEN any run of blanks and tabs is one separator,
// through UCI's position fen and xboard's setboard: the position reads as
// the single-spaced text, and the search moves for the side to move.
TEST(SessionEdges, FenFieldsApartByAnyWhiteSpace) {
    const struct {
        bool uci;
        std::string command;
        std::string fen;  // the answer to fen afterwards
    } cases[] = {
        {true, "position fen 4k3/8/8/8/8/8/8/4K2R  b  -  -  0  1",
         "4k3/8/8/8/8/8/8/4K2R b - - 0 1"},
        {true, "position fen 4k3/8/8/8/8/8/8/4K2R\tb\t-\t-\t0\t1",
         "4k3/8/8/8/8/8/8/4K2R b - - 0 1"},
        {true, "position fen r3k2r/8/8/8/8/8/8/R3K2R \t b \t Kq   -   7   9 moves e8c8",
         "2kr3r/8/8/8/8/8/8/R3K2R w K - 0 1"},
        {false, "setboard r3k2r/8/8/8/8/8/8/R3K2R \t b \t Kq   -   7   9",
         "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 7 1"},
        {false, "setboard 4k3/8/8/8/8/8/8/4K2R\t\tb  \t-\t -  0 1",
         "4k3/8/8/8/8/8/8/4K2R b - - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EngineProcess engine;
        if (c.uci) {
            start_uci(engine);
        } else {
            engine.write_line("xboard");
            engine.write_line("protover 2");
            engine.wait_for("feature ");
            engine.write_line("force");
        }
        engine.write_line(c.command);
        EXPECT_EQ(fen_of(engine), c.fen);
        if (c.uci) {
            engine.write_line("go depth 3");
            const std::string move =
                move_of(engine.wait_for("bestmove ", SEARCH_DEADLINE), "bestmove ");
            EXPECT_TRUE(legal_in(engine, "fen " + c.fen, move)) << move;
        } else {
            // The engine plays the move on its own board: refused, it would
            // say err01; played, the other side is to move.
            engine.write_line("sd 3");
            engine.write_line("go");
            bool found = false;
            const auto lines = engine.collect_until("move ", &found, SEARCH_DEADLINE);
            EXPECT_TRUE(found);
            EXPECT_EQ(count_starting(lines, "tellusererror"), 0);
            EXPECT_EQ(side_of(fen_of(engine)), side_of(c.fen) == 'w' ? 'b' : 'w');
        }
    }
}

// After xboard and then uci, a UCI go infinite is no xboard analysis: a
// move-shaped line and a setboard during it change nothing, and stop gives
// the one bestmove, legal in the position searched.
TEST(SessionEdges, UciSearchAfterXboardIsNoAnalysis) {
    EngineProcess engine;
    engine.write_line("xboard");
    start_uci(engine);
    engine.write_line("position startpos");
    engine.write_line("go infinite");
    ASSERT_TRUE(engine.wait_for("info depth", SEARCH_DEADLINE));
    engine.write_line("e2e4");
    EXPECT_TRUE(engine.wait_for("Unknown command: e2e4"));
    engine.write_line("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    engine.write_line("stop");
    bool found = false;
    auto lines = engine.collect_until("bestmove ", &found);
    ASSERT_TRUE(found);
    const std::string move = move_of(lines.back(), "bestmove ");
    lines = lines_until_ready(engine, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(count_starting(lines, "bestmove"), 0);
    EXPECT_EQ(count_starting(lines, "( hash_key"), 0);  // setboard did nothing
    EXPECT_EQ(fen_of(engine), START);
    EXPECT_TRUE(legal_in(engine, "startpos", move)) << move;
}

// A root move whose null-window search failed high becomes the best move
// when its re-search is stopped (here by the node limit), but with no line
// below it: the stale tail of another root move's subtree is never printed
// nor offered as the ponder move. Node limits keep these searches the same
// on every machine.
TEST(SessionEdges, StoppedReSearchLeavesTheMoveAlone) {
    const char* const ROOK_ENDING = "R7/P4k2/8/8/8/8/r7/6K1 w - - 0 1";
    const char* const PAWN_ENDING = "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1";
    const struct {
        const char* mode;  // uci, xboard or console
        const char* fen;
        int nodes;
        std::string last_line_end;  // how the last thinking line ends
        std::string report;
    } cases[] = {
        {"uci", ROOK_ENDING, 12938, "nodes 12799 pv a8h8 ", "bestmove a8h8"},
        {"xboard", ROOK_ENDING, 12938, "12799        Rh8 ", "move a8h8"},
        {"console", ROOK_ENDING, 12938, "12799        Rh8 ", "move a8h8"},
        // Its ponder move would be b2c3, a pawn capture on an empty square.
        {"uci", PAWN_ENDING, 17316, "nodes 15816 pv b3b8 ", "bestmove b3b8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.fen);
        EngineProcess engine;
        const std::string mode = c.mode;
        if (mode == "uci") {
            start_uci(engine);
            engine.write_line(std::string("position fen ") + c.fen);
            engine.write_line("go nodes " + std::to_string(c.nodes));
        } else {
            if (mode == "xboard") {
                engine.write_line("xboard");
                engine.read_line();
            }
            engine.write_line(std::string("setboard ") + c.fen);
            engine.write_line("sn " + std::to_string(c.nodes));
            engine.write_line("go");
        }
        const std::string prefix = mode == "uci" ? "bestmove" : "move ";
        bool found = false;
        const auto lines = engine.collect_until(prefix, &found, SEARCH_DEADLINE);
        ASSERT_TRUE(found);
        EXPECT_EQ(lines.back(), c.report);
        std::string last_thinking;
        for (const std::string& line : lines) {
            // xboard and console thinking lines begin with the depth.
            const bool thinking = mode == "uci" ? starts_with(line, "info depth")
                                                : !line.empty() && line[0] >= '2' && line[0] <= '9';
            if (thinking) last_thinking = line;
        }
        ASSERT_GE(last_thinking.size(), c.last_line_end.size());
        EXPECT_EQ(last_thinking.substr(last_thinking.size() - c.last_line_end.size()),
                  c.last_line_end)
            << last_thinking;
    }
}

}  // namespace
