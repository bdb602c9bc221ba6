#include "protocol/xboard.h"

#include <cmath>
#include <cstdlib>

#include "protocol/control.h"
#include "protocol/dispatch.h"
#include "protocol/game_commands.h"
#include "search/game.h"
#include "search/output.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace {

// The base time of a level command in minutes: a plain number, or minutes
// and seconds around a colon.
double level_minutes(std::string base) {
    const size_t colon = base.find(':');
    if (colon == std::string::npos) return std::atof(base.c_str());
    base[colon] = '.';
    double v = std::fabs(std::atof(base.c_str()));
    // One digit after the colon counts as that many seconds (5:3 is 5:03).
    if (base.size() == colon + 2) v = std::trunc(v) + (v - std::trunc(v)) * 0.1;
    return std::trunc(v) + (v - std::trunc(v)) * 100.0 / 60.0;
}

bool busy() { return engine_busy.load(std::memory_order_acquire); }

}  // namespace

void cmd_xboard(std::string) {
    xboard_mode.store(true);
    uci_mode.store(false);
    output_line(std::string("( build date: ") + __DATE__ + " )");
}

void cmd_protover(std::string) {
    if (busy()) return;
    xboard_mode.store(true);
    uci_mode.store(false);
    output_line(
        "feature myname=\"Obrin v.071\" setboard=1 analyze=1 san=0 colors=0 pause=0 usermove=0 "
        "time=1 draw=0 sigterm=0 sigint=0 memory=1 done=1 ");
}

void cmd_level(std::string args) {
    if (busy()) return;
    std::string mps;
    std::string after_mps;
    std::string base;
    std::string after_base;
    split_word(args, mps, after_mps);
    split_word(after_mps, base, after_base);
    const double minutes = level_minutes(base);
    const double inc = std::atof(after_base.c_str());
    max_nodes = 0;
    max_depth = DEFAULT_MAX_DEPTH;
    time_base = minutes * 60000000.0;
    time_inc = inc * 1000000.0;
    tRemain = time_base;
    moves_to_go = std::atoi(mps.c_str());
}

void cmd_st(std::string args) {
    if (busy()) return;
    time_base = 0.0;
    moves_to_go = 1;
    time_inc = std::atof(args.c_str()) * 1000000.0;
    max_nodes = 0;
    max_depth = DEFAULT_MAX_DEPTH;
    tRemain = 0.0;
}

void cmd_sd(std::string args) {
    if (busy()) return;
    max_depth = uint32_t(std::atoi(args.c_str()));
}

void cmd_sn(std::string args) {
    if (busy()) return;
    time_base = 0.0;
    moves_to_go = 0;
    time_inc = 0.0;
    max_nodes = uint32_t(std::atoi(args.c_str()));
    max_depth = DEFAULT_MAX_DEPTH;
}

void cmd_time(std::string args) {
    if (busy()) {
        output_line("telluser time command recieved while engine is busy");
        return;
    }
    tRemain = std::atof(args.c_str()) * 10000.0;
    time_supplied = true;
}

// resize_hash_table does nothing while a search runs.
void cmd_memory(std::string args) { resize_hash_table(std::atoi(args.c_str())); }

void cmd_setboard(std::string args) {
    // In xboard analysis the interface sends every new position: the
    // analysis is stopped (it reports nothing) and started again below.
    // Any other running search keeps its position.
    bool stopped_analysis = false;
    if (busy()) {
        if (!analysis_running()) return;
        stop_search();
        stopped_analysis = true;
    }
    // The reader drops the white space before the text.
    if (!set_position_fen(args.c_str())) {
        output_line("Illegal position");
        // A refused text leaves the position as it was; an analysis
        // stopped for it goes on with that position.
        if (stopped_analysis) cmd_analyze(args);
        return;
    }
    if (infinite_mode.load() && xboard_mode.load()) cmd_analyze(args);
}

void cmd_test(std::string) {}
void cmd_easy(std::string) {}
void cmd_hard(std::string) {}
void cmd_setvalue(std::string) {}
void cmd_ignore(std::string) {}
