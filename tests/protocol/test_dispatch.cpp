/*
 * Tests the path an input line takes. read_input_line reads the line whole from a file.
 * handle_line takes a move-shaped line as a move and hands any other line to dispatch_command,
 * which splits off the first word with split_word and looks it up in command_table. The handler
 * gets the rest of the line, delimiter included. Force mode, engine_busy and the mode flags decide
 * whether a move-shaped line is taken as a move at all.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "position/board.h"
#include "protocol/console.h"
#include "protocol/dispatch.h"
#include "protocol/game_commands.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "protocol_fixture.h"
#include "search/fen_writer.h"

namespace {

// Spaces, tabs, semicolons and commas before the word are skipped. The word ends at any of these
// or at CR or LF, and rest begins with that delimiter: "go,depth 5" gives "go" and ",depth 5".
TEST(SplitWord, WordsAndRests) {
    struct Case {
        const char* input;
        const char* first;
        const char* rest;
    };
    const Case cases[] = {
        {"level 40 5 0", "level", " 40 5 0"},
        {"  go", "go", ""},
        {"go,depth 5", "go", ",depth 5"},
        {"\t;isready;", "isready", ";"},
        {"a\rb", "a", "\rb"},
        {"x\n", "x", "\n"},
        {"e2e4", "e2e4", ""},
        {"what?.now", "what?.now", ""},  // full stop and question mark belong to words
        {" ;,\t", "", " ;,\t"},          // delimiters only: nothing dropped
    };
    for (const Case& c : cases) {
        // Both outputs start as "old", so each case shows that both are overwritten.
        std::string first = "old";
        std::string rest = "old";
        split_word(c.input, first, rest);
        EXPECT_EQ(first, c.first) << "input '" << c.input << "'";
        EXPECT_EQ(rest, c.rest) << "input '" << c.input << "'";
    }
}

// With nothing to split, neither output is written.
TEST(SplitWord, EmptyInputLeavesBothAsTheyWere) {
    std::string first = "keep1";
    std::string rest = "keep2";
    split_word("", first, rest);
    EXPECT_EQ(first, "keep1");
    EXPECT_EQ(rest, "keep2");
}

// Four lower-case characters in the order letter, digit, letter, digit, then at most one more of
// anything. The rank check lets a0a1 through but not e2e9, and files stop at h.
TEST(LooksLikeMove, Shapes) {
    const std::pair<const char*, bool> cases[] = {
        {"e2e4", true},    {"e7e8q", true}, {"a0a1", true},  {"h8a1", true},
        {"e2e4 ", true},  // the fifth character may be anything
        {"e2e9", false},   {"i2i4", false}, {"E2E4", false}, {"e2e4e5", false},
        {"  e2e4", false}, {"e2e", false},  {"", false},     {"2e4e", false},
    };
    for (const auto& [line, shaped] : cases) EXPECT_EQ(looks_like_move(line), shaped) << line;
}

// The rows in the order of the scan, each word next to its handler.
TEST(CommandTable, RowsInScanOrder) {
    // The table is compared row by row over COMMAND_COUNT entries, so inserting, dropping or
    // moving a row shifts every later one and fails. The second "random" row is part of the
    // expected table.
    const CommandEntry expected[COMMAND_COUNT] = {
        {"new", cmd_new},
        {"setboard", cmd_setboard},
        {"set", cmd_setboard},
        {"quit", cmd_quit},
        {"q", cmd_quit},
        {"perft", cmd_perft},
        {"go", cmd_go},
        {"level", cmd_level},
        {"force", cmd_force},
        {"sn", cmd_sn},
        {"st", cmd_st},
        {"sd", cmd_sd},
        {"protover", cmd_protover},
        {"?", cmd_stop},
        {"result", cmd_result},
        {"time", cmd_time},
        {"eval", cmd_eval},
        {"test", cmd_test},
        {"fen", cmd_fen},
        {"xboard", cmd_xboard},
        {"easy", cmd_easy},
        {"hard", cmd_hard},
        {"memory", cmd_memory},
        {"analyze", cmd_analyze},
        {"exit", cmd_exit},
        {"undo", cmd_ignore},
        {"remove", cmd_ignore},
        {"computer", cmd_ignore},
        {"random", cmd_ignore},
        {"post", cmd_ignore},
        {"nopost", cmd_ignore},
        {"random", cmd_ignore},
        {"otim", cmd_ignore},
        {"accepted", cmd_ignore},
        {".", cmd_ignore},
        {"", cmd_ignore},
        {"uci", cmd_uci},
        {"setoption", cmd_setoption},
        {"isready", cmd_isready},
        {"position", cmd_position},
        {"ucinewgame", cmd_new},
        {"stop", cmd_stop},
        {"ponderhit", cmd_ponderhit},
        {"setvalue", cmd_setvalue},
    };
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        EXPECT_EQ(command_table[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ(command_table[i].handler, expected[i].handler) << "row " << i;
    }
}

using DispatchTest = ProtocolTest;

// Lookup takes whole words and is case sensitive, so prefixes, longer words and upper case find no
// row. Moves are no command here, and cmd_quit is never reached.
TEST_F(DispatchTest, WholeCaseSensitiveWords) {
    for (const char* line : {"Quit", "qu", "quit2", "ISREADY", "e2e4", "  e2e4", "gox"})
        EXPECT_FALSE(dispatch_command(line)) << line;
    EXPECT_FALSE(quit_requested.load());
    EXPECT_TRUE(take_lines().empty());
}

// Leading blanks, trailing delimiters, a tab and a CR still leave "isready" as the word.
TEST_F(DispatchTest, WordsAroundDelimitersReachTheirHandler) {
    for (const char* line :
         {"isready", "   isready", "isready;", "isready, and more", "\tisready\r"}) {
        EXPECT_TRUE(dispatch_command(line)) << line;
        EXPECT_EQ(take_lines(), std::vector<std::string>{"readyok"}) << line;
    }
}

// A line with no word matches the empty row, and the ignored words return true with no output.
TEST_F(DispatchTest, BlankAndDelimiterLinesAreSilentCommands) {
    for (const char* line : {"", "   ", ";;,,", "\t", ".", "random", "post", "easy"})
        EXPECT_TRUE(dispatch_command(line)) << "'" << line << "'";
    EXPECT_TRUE(take_lines().empty());
}

TEST_F(DispatchTest, TheRestOfTheLineIsTheArgument) {
    // sd gets the text after the word, delimiter first: a tab is skipped by
    // the number reader, a semicolon is not.
    EXPECT_TRUE(dispatch_command("sd\t5"));
    EXPECT_EQ(max_depth, 5u);
    EXPECT_TRUE(dispatch_command("sd;5"));
    // The semicolon stays in front of the number, so sd reads no number and sets depth 0.
    EXPECT_EQ(max_depth, 0u);
}

using LineTest = ProtocolTest;

// In force mode the move is made and the turn passes to Black, but no search starts: engine_busy
// stays false and no thread is launched.
TEST_F(LineTest, MovesInForceModeArePlayedOnly) {
    force_mode = true;
    handle_line("e2e4");
    EXPECT_TRUE(take_lines().empty());
    EXPECT_EQ(side_to_move, BLACK);
    EXPECT_EQ(game_ply, 1);
    EXPECT_FALSE(engine_busy.load());
    EXPECT_FALSE(search_thread.joinable());
}

// Move-shaped lines that are not legal give "Illegal move". Any other line is echoed whole after
// "Unknown command: ", leading spaces included. None of them changes the position.
TEST_F(LineTest, RefusedLines) {
    force_mode = true;
    const std::pair<const char*, const char*> cases[] = {
        {"e2e5", "Illegal move"},
        {"a0a1", "Illegal move"},
        {"e2e4 ", "Illegal move"},
        {"e2e9", "Unknown command: e2e9"},
        {"  e2e4", "Unknown command:   e2e4"},
        {"hello", "Unknown command: hello"},
    };
    for (const auto& [line, answer] : cases) {
        handle_line(line);
        EXPECT_EQ(take_lines(), std::vector<std::string>{answer}) << line;
    }
    EXPECT_EQ(game_ply, 0);
    EXPECT_EQ(position_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// Only an analysis that xboard's analyze started takes moves while it runs;
// a UCI go infinite after xboard and uci (both modes on) is no analysis.
TEST_F(LineTest, NoMoveWhileASearchRuns) {
    const struct {
        const char* what;
        bool xboard, uci, infinite;
    } cases[] = {
        {"timed search", false, false, false},
        {"xboard search", true, false, false},
        {"uci go infinite after xboard", true, true, true},
    };
    // With engine_busy set and analysis_search false, each mode combination treats the move as an
    // unknown command and leaves game_ply at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xboard_mode = c.xboard;
        uci_mode = c.uci;
        infinite_mode = c.infinite;
        analysis_search = false;
        engine_busy = true;
        handle_line("e2e4");
        EXPECT_EQ(take_lines(), std::vector<std::string>{"Unknown command: e2e4"});
        EXPECT_EQ(game_ply, 0);
    }
}

// The reader over a file holding the given input.
class LineReader {
  public:
    // The input goes to an anonymous temporary file, which is rewound so reading starts at its
    // first byte.
    explicit LineReader(const std::string& input) : file_(std::tmpfile()) {
        std::fwrite(input.data(), 1, input.size(), file_);
        std::rewind(file_);
    }
    ~LineReader() { std::fclose(file_); }
    // The next line, or "(end)" once the input has ended.
    std::string next() { return read_input_line(file_, line_) ? line_ : std::string("(end)"); }

  private:
    std::FILE* file_;
    std::string line_;
};

// A CR before the line feed is kept and an empty line comes back empty. A last line without a line
// feed is still returned, and past the end every read fails.
TEST(ReadInputLine, LinesAndTheEnd) {
    LineReader reader("one\n\ntwo words\r\nlast");
    EXPECT_EQ(reader.next(), "one");
    EXPECT_EQ(reader.next(), "");
    EXPECT_EQ(reader.next(), "two words\r");
    EXPECT_EQ(reader.next(), "last");  // no line feed at the end
    EXPECT_EQ(reader.next(), "(end)");
    EXPECT_EQ(reader.next(), "(end)");
    LineReader empty("");
    EXPECT_EQ(empty.next(), "(end)");
}

// A line is one line whatever its length: nothing of it is left over for
// the next read.
TEST(ReadInputLine, LongLinesAreReadWhole) {
    // Lengths just below, at and well past 16384; the b line plus "c" is as long as a but differs
    // in its last character.
    for (const size_t length : {16383u, 16384u, 40000u, 1000000u}) {
        const std::string a(length, 'a');
        const std::string b(length - 1, 'b');
        LineReader reader(a + "\n" + b + "c\n" + a);
        EXPECT_EQ(reader.next(), a) << length;
        EXPECT_EQ(reader.next(), b + "c") << length;
        EXPECT_EQ(reader.next(), a) << length;  // the last, without a line feed
        EXPECT_EQ(reader.next(), "(end)") << length;
    }
}

// The handlers read the text up to a NUL byte; the reader ends it there.
TEST(ReadInputLine, TextEndsAtANul) {
    // The string is given its length, 19, so the NUL and "junk" are part of the input; everything
    // after the NUL up to the line feed is dropped.
    LineReader reader(std::string("isready\0junk\nnext\n", 19));
    EXPECT_EQ(reader.next(), "isready");
    EXPECT_EQ(reader.next(), "next");
}

}  // namespace
