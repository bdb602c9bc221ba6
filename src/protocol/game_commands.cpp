/*
 * Handlers for the commands that start, stop or end a search or a game. Each checks engine_busy
 * first; while a search runs, go is ignored and the others end it through stop_search before
 * changing any flag. The mode flags are all stored before start_search, so the new search thread
 * reads them already set.
 */
#include "protocol/game_commands.h"

#include <sstream>

#include "protocol/control.h"
#include "protocol/uci.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/output.h"

namespace {

// Acquire pairs with the search thread's release store, so a false here means its result is
// written.
bool busy() { return engine_busy.load(std::memory_order_acquire); }

}  // namespace

void cmd_go(std::string args) {
    if (busy()) return;
    // Only a go with the word infinite runs until told otherwise.
    run_until_told.store(false);
    analysis_search.store(false);
    if (uci_mode.load()) {
        // This may set run_until_told again, for go infinite.
        parse_go_params(args);
    } else {
        force_mode.store(false);
    }
    start_search();
}

void cmd_analyze(std::string) {
    if (busy()) stop_search();
    force_mode.store(false);
    infinite_mode.store(true);
    run_until_told.store(true);
    analysis_search.store(true);
    start_search();
}

void cmd_stop(std::string) {
    // stop_search also wakes a search that has finished deepening and
    // waits to be told to report.
    if (busy()) stop_search();
}

void cmd_exit(std::string args) {
    cmd_stop(args);
    infinite_mode.store(false);
}

void cmd_result(std::string) {
    if (busy()) stop_search();
}

void cmd_force(std::string) {
    if (busy()) stop_search();
    force_mode.store(true);
}

void cmd_quit(std::string) {
    // A thread that has ended but was never joined still needs stop_search's join before the
    // process exits.
    if (busy() || search_thread.joinable()) stop_search();
    quit_requested.store(true);
}

void cmd_new(std::string) {
    if (busy()) stop_search();
    force_mode.store(false);
    pondering.store(false);
    if (!xboard_mode.load() && !uci_mode.load()) {
        std::ostringstream totals;
        totals << "( Total node count: " << total_nodes
               << ", total time spent: " << total_time / 1e6 << " )";
        output_line(totals.str());
        std::ostringstream rate;
        // The 1e-5 keeps the rate finite when no time has been spent yet.
        rate << "( MNPS = " << double(total_nodes) / (total_time + 1e-5) << " )";
        output_line(rate.str());
    }
    new_game();
}
