#include "protocol/uci.h"

#include <cstdlib>
#include <limits>
#include <vector>

#include "position/board.h"
#include "position/types.h"
#include "protocol/control.h"
#include "protocol/dispatch.h"
#include "search/game.h"
#include "search/output.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace {

constexpr double NO_TIME_LIMIT = std::numeric_limits<double>::infinity();

// The words of a text, split as split_word splits them one after another,
// in one pass: a move list may be as long as the line that carries it.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        const size_t start = text.find_first_not_of(TOKEN_DELIMITERS, at);
        if (start == std::string::npos) return words;
        size_t end = text.find_first_of(TOKEN_DELIMITERS, start);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
}

bool takes_value(const std::string& word) {
    return word == "wtime" || word == "btime" || word == "winc" || word == "binc" ||
           word == "movestogo" || word == "movetime" || word == "depth" || word == "nodes";
}

bool is_limit_word(const std::string& word) {
    return word == "wtime" || word == "btime" || word == "movetime" || word == "depth" ||
           word == "nodes" || word == "infinite";
}

// Whether the go parameters name a limit of their own, read the way the
// parameters are applied: a keyword's value is no keyword.
bool names_a_limit(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (is_limit_word(words[i])) return true;
        if (takes_value(words[i])) ++i;
    }
    return false;
}

}  // namespace

void cmd_uci(std::string) {
    uci_mode.store(true);
    output_line("id name Obrin v.071");
    output_line("id author Aldo Quenby");
    output_line("option name Hash type spin default 64 min 0 max 2048");
    output_line("uciok");
}

void cmd_isready(std::string) { output_line("readyok"); }

void cmd_setoption(std::string args) {
    if (engine_busy.load(std::memory_order_acquire)) return;
    std::string word;
    std::string rest;
    split_word(args, word, rest);
    if (word != "name") return;
    std::string name;
    std::string after_name;
    split_word(rest, name, after_name);
    if (name != "Hash" && name != "hash") return;
    std::string value_word;
    std::string after_value;
    split_word(after_name, value_word, after_value);
    if (value_word != "value") return;
    std::string number;
    std::string tail;
    split_word(after_value, number, tail);
    resize_hash_table(std::atoi(number.c_str()));
}

void cmd_position(std::string args) {
    if (engine_busy.load(std::memory_order_acquire)) return;
    std::string first;
    std::string rest;
    split_word(args, first, rest);
    if (first == "fen") {
        // The reader drops the white space before the text, takes its fields
        // from the whole rest of the line and ignores the moves part after them.
        if (!set_position_fen(rest.c_str())) {
            output_line("Illegal position");
            return;
        }
    } else {
        new_game();
    }
    const size_t at = rest.find("moves");
    if (at == std::string::npos) return;
    play_move_list(rest.substr(at + 5));
}

// on_ponderhit also wakes a ponder search that waits for it.
void cmd_ponderhit(std::string) { on_ponderhit(); }

void play_move_list(std::string moves) {
    for (const std::string& word : words_of(moves))
        if (!play_move_text(word.c_str())) return;
}

void parse_go_params(std::string args) {
    pondering.store(false);
    const std::vector<std::string> words = words_of(args);
    // A go that brings limits of its own starts from a clean slate, so that
    // nothing of an earlier go (a movestogo, an increment, a depth or node
    // limit) is carried into it. A bare go keeps what earlier commands set.
    if (names_a_limit(words)) {
        moves_to_go = 0;
        time_inc = 0.0;
        max_depth = DEFAULT_MAX_DEPTH;
        max_nodes = 0;
    }
    const bool white = side_to_move == WHITE;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "infinite") {
            infinite_mode.store(true);
            run_until_told.store(true);
            return;
        }
        if (word == "ponder") {
            pondering.store(true);
            continue;
        }
        if (!takes_value(word)) continue;
        const std::string value = i + 1 < words.size() ? words[++i] : std::string();
        const double ms = std::atof(value.c_str());
        const int n = std::atoi(value.c_str());
        if ((word == "wtime" && white) || (word == "btime" && !white)) {
            time_base = tRemain = ms * 1000.0;
            time_supplied = true;
            max_nodes = 0;
            max_depth = DEFAULT_MAX_DEPTH;
        } else if ((word == "winc" && white) || (word == "binc" && !white)) {
            time_inc = ms * 1000.0;
        } else if (word == "movestogo") {
            moves_to_go = n;
        } else if (word == "movetime") {
            time_base = 0.0;
            moves_to_go = 1;
            time_inc = ms * 1000.0;
            tRemain = 0.0;
            max_nodes = 0;
            max_depth = DEFAULT_MAX_DEPTH;
        } else if (word == "depth") {
            max_depth = uint32_t(n);
            max_nodes = 0;
            time_base = tRemain = NO_TIME_LIMIT;
        } else if (word == "nodes") {
            max_nodes = uint32_t(n);
            time_base = tRemain = NO_TIME_LIMIT;
            max_depth = DEFAULT_MAX_DEPTH;
        }
        // The other side's time and increment are read and dropped.
    }
}
