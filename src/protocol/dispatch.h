// The tokenizer, the command table, the dispatcher and the line reader of
// the line loop.
#pragma once

#include <cstdio>
#include <string>

constexpr int COMMAND_COUNT = 44;
// Space, semicolon, comma, tab, carriage return, line feed.
extern const char TOKEN_DELIMITERS[];

using CommandHandler = void (*)(std::string args);

struct CommandEntry {
    std::string name;
    CommandHandler handler;
};

extern CommandEntry command_table[COMMAND_COUNT];

// Splits off the first word of input (leading delimiters dropped) into
// first; rest gets the text from the delimiter that ended the word. An empty
// input leaves both as they were.
void split_word(std::string input, std::string& first, std::string& rest);
// Runs the handler of the first row naming the line's first word; false
// when no row matches.
bool dispatch_command(std::string line);
// Whether the line, as read, has the shape of a coordinate move.
bool looks_like_move(std::string line);
// One pass of the line loop for a line that is not a command: answers
// "Unknown command: ", "Illegal move", or plays the move and starts a search.
void handle_line(const std::string& line);

// Reads one whole input line, whatever its length, into line: the
// characters up to the next line feed, which is consumed and not stored; a
// NUL ends the text early. A last line without a line feed is a line too.
// False, with line empty, once the input has ended (or fails) before any
// character.
bool read_input_line(std::FILE* in, std::string& line);
