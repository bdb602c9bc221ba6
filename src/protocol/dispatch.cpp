#include "protocol/dispatch.h"

#include <cstring>

#include "protocol/console.h"
#include "protocol/control.h"
#include "protocol/game_commands.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/game.h"
#include "search/output.h"

const char TOKEN_DELIMITERS[] = " ;,\t\r\n";

// Scanned from the top; the first row whose word equals the command word
// wins, so the second "random" is never reached. The empty word absorbs
// blank lines and lines of delimiters only.
CommandEntry command_table[COMMAND_COUNT] = {
    {"new", cmd_new},              // 0
    {"setboard", cmd_setboard},    // 1
    {"set", cmd_setboard},         // 2
    {"quit", cmd_quit},            // 3
    {"q", cmd_quit},               // 4
    {"perft", cmd_perft},          // 5
    {"go", cmd_go},                // 6
    {"level", cmd_level},          // 7
    {"force", cmd_force},          // 8
    {"sn", cmd_sn},                // 9
    {"st", cmd_st},                // 10
    {"sd", cmd_sd},                // 11
    {"protover", cmd_protover},    // 12
    {"?", cmd_stop},               // 13
    {"result", cmd_result},        // 14
    {"time", cmd_time},            // 15
    {"eval", cmd_eval},            // 16
    {"test", cmd_test},            // 17
    {"fen", cmd_fen},              // 18
    {"xboard", cmd_xboard},        // 19
    {"easy", cmd_easy},            // 20
    {"hard", cmd_hard},            // 21
    {"memory", cmd_memory},        // 22
    {"analyze", cmd_analyze},      // 23
    {"exit", cmd_exit},            // 24
    {"undo", cmd_ignore},          // 25
    {"remove", cmd_ignore},        // 26
    {"computer", cmd_ignore},      // 27
    {"random", cmd_ignore},        // 28
    {"post", cmd_ignore},          // 29
    {"nopost", cmd_ignore},        // 30
    {"random", cmd_ignore},        // 31
    {"otim", cmd_ignore},          // 32
    {"accepted", cmd_ignore},      // 33
    {".", cmd_ignore},             // 34
    {"", cmd_ignore},              // 35
    {"uci", cmd_uci},              // 36
    {"setoption", cmd_setoption},  // 37
    {"isready", cmd_isready},      // 38
    {"position", cmd_position},    // 39
    {"ucinewgame", cmd_new},       // 40
    {"stop", cmd_stop},            // 41
    {"ponderhit", cmd_ponderhit},  // 42
    {"setvalue", cmd_setvalue},    // 43
};

void split_word(std::string input, std::string& first, std::string& rest) {
    if (input.empty()) return;
    const size_t start = input.find_first_not_of(TOKEN_DELIMITERS);
    // Delimiters only: nothing is dropped, the word is empty.
    if (start != std::string::npos) input.erase(0, start);
    size_t end = input.find_first_of(TOKEN_DELIMITERS);
    if (end == std::string::npos) end = input.size();
    rest = input.substr(end);
    first = input.substr(0, end);
}

bool dispatch_command(std::string line) {
    std::string first;
    std::string rest;
    split_word(line, first, rest);
    for (const CommandEntry& row : command_table) {
        if (row.name == first) {
            row.handler(rest);
            return true;
        }
    }
    return false;
}

bool looks_like_move(std::string line) {
    if (line.size() != 4 && line.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '0' && c <= '8'; };
    return file(line[0]) && rank(line[1]) && file(line[2]) && rank(line[3]);
}

namespace {

void unknown_command(const std::string& line) { output_line("Unknown command: " + line); }

}  // namespace

void handle_line(const std::string& line) {
    if (analysis_running()) {
        // The interface sends the user's moves while it analyses: the
        // analysis is stopped (it reports nothing), the move played, and the
        // analysis of the position now on the board started again.
        if (!looks_like_move(line)) return unknown_command(line);
        stop_search();
        if (!play_move_text(line.c_str())) output_line("Illegal move");
        cmd_analyze("");
        return;
    }
    // While any other search runs a line is never taken as a move.
    if (engine_busy.load(std::memory_order_acquire)) return unknown_command(line);
    if (!looks_like_move(line)) return unknown_command(line);
    if (!play_move_text(line.c_str())) {
        output_line("Illegal move");
        return;
    }
    if (force_mode.load()) return;
    run_until_told.store(false);
    analysis_search.store(false);
    start_search();
}

bool read_input_line(std::FILE* in, std::string& line) {
    line.clear();
    bool any = false;  // a character, the line feed included, was consumed
    while (true) {
        const int c = std::fgetc(in);
        if (c == EOF) break;
        any = true;
        if (c == '\n') break;
        line += char(c);
    }
    // The text ends at a NUL, as the handlers read it.
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) line.erase(nul);
    return any;
}
