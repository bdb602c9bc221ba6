#include "feed.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "position/consistency.h"
#include "protocol/control.h"
#include "protocol/dispatch.h"
#include "search/game.h"
#include "search/output.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace {

// The table size a request for mb megabytes would build, in buckets; the
// handlers pass the number on as read, so the 32-bit wrap of the size rule
// applies here too.
bool table_too_big(int mb) {
    return hash_bucket_count_for(uint32_t(mb)) > hash_bucket_count_for(FEED_MAX_HASH_MB);
}

// Rewrites the lines that would only make the run slow or huge: a perft
// deeper than FEED_MAX_PERFT_DEPTH, a table above FEED_MAX_HASH_MB. The
// numbers are read as the handlers read them (atoi on the same words).
std::string capped(const std::string& line) {
    std::string first, rest;
    split_word(line, first, rest);
    if (first == "perft") {
        if (std::atoi(rest.c_str()) > FEED_MAX_PERFT_DEPTH)
            return "perft " + std::to_string(FEED_MAX_PERFT_DEPTH);
    } else if (first == "memory") {
        if (table_too_big(std::atoi(rest.c_str())))
            return "memory " + std::to_string(FEED_MAX_HASH_MB);
    } else if (first == "setoption") {
        std::string name, hash, value, number, r1, r2, r3, r4;
        split_word(rest, name, r1);
        split_word(r1, hash, r2);
        split_word(r2, value, r3);
        split_word(r3, number, r4);
        if (name == "name" && (hash == "Hash" || hash == "hash") && value == "value" &&
            table_too_big(std::atoi(number.c_str())))
            return "setoption name Hash value " + std::to_string(FEED_MAX_HASH_MB);
    }
    return line;
}

// The start-up state of main, and force mode on.
void reset_engine() {
    uci_mode = false;
    xboard_mode = false;
    engine_busy = false;
    stop_requested = false;
    infinite_mode = false;
    pondering = false;
    run_until_told = false;
    analysis_search = false;
    quit_requested = false;
    if (hash_table.bucket_count != 1) resize_hash_table(0);
    new_game();
    set_default_limits();
    force_mode = true;
}

// One line as the loop hands it on.
void run_line(const std::string& text) {
    const std::string line = capped(text);
    if (!dispatch_command(line)) handle_line(line);
    const std::string fault = position_inconsistency(true);
    if (!fault.empty()) {
        std::fprintf(stderr, "position inconsistent after line \"%s\": %s\n", line.c_str(),
                     fault.c_str());
        std::abort();
    }
}

}  // namespace

void feed_setup() {
    search_start_disabled = true;
    set_output_sink([](const std::string&) {});
}

void feed_commands(const uint8_t* data, size_t size) {
    reset_engine();
    if (size == 0) return;
    // The bytes are read as the line loop reads standard input, by the same
    // reader: a whole line up to its line feed, whatever its length, a last
    // line without its line feed still a line.
    std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (in == nullptr) std::abort();
    static std::string line;
    while (!quit_requested && read_input_line(in, line)) run_line(line);
    std::fclose(in);
}
