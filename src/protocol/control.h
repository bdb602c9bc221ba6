// The protocol modes, the search-control flags and the search thread.
// The search reads the modes and flags; the front end sets them.
#pragma once

#include <atomic>
#include <thread>

extern std::atomic<bool> uci_mode;
extern std::atomic<bool> xboard_mode;
// A search is running (or the table is being resized). Set by the starter
// before the thread starts; cleared by the search thread with release order
// before it writes its result, read with acquire order.
extern std::atomic<bool> engine_busy;
extern std::atomic<bool> stop_requested;
extern std::atomic<bool> infinite_mode;
extern std::atomic<bool> pondering;
extern std::atomic<bool> force_mode;
extern std::atomic<bool> quit_requested;

// The search was asked to run until told otherwise: UCI `go infinite` or
// xboard `analyze`. Set by those commands before the search starts, cleared
// by every other start. Unlike infinite_mode it is never inherited.
extern std::atomic<bool> run_until_told;

// The search was started by xboard's analyze (directly, or again after a
// move or setboard during the analysis). Cleared by every other start. Only
// such a search, in xboard mode, takes moves and setboard while it runs: a
// UCI go infinite after xboard and uci is no analysis of the GUI's board.
extern std::atomic<bool> analysis_search;

// An xboard analysis, from analyze until exit, while its search runs: the
// one search during which moves and setboard are taken.
bool analysis_running();

// A command has stopped the running search through stop_search. Cleared by
// start_search; a search that waits after its deepening (see search_main)
// ends its wait on it.
extern std::atomic<bool> stop_commanded;

extern std::thread search_thread;

// While set, start_search starts nothing: the fuzz target runs every command
// on the main thread alone. Never set by the engine itself.
extern bool search_start_disabled;

// Joins a finished search thread, clears the stop flag, sets engine_busy and
// starts a new thread on search_main (unless search_start_disabled).
void start_search();
// Sets the stop flag, wakes a search that waits for ponderhit or stop, and
// joins the search thread.
void stop_search();
