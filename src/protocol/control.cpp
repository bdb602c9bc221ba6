#include "protocol/control.h"

#include "search/driver.h"
#include "search/timeman.h"

std::atomic<bool> uci_mode{false};
std::atomic<bool> xboard_mode{false};
std::atomic<bool> engine_busy{false};
std::atomic<bool> stop_requested{false};
std::atomic<bool> infinite_mode{false};
std::atomic<bool> pondering{false};
std::atomic<bool> force_mode{false};
std::atomic<bool> quit_requested{false};
std::atomic<bool> run_until_told{false};
std::atomic<bool> analysis_search{false};
std::atomic<bool> stop_commanded{false};

std::thread search_thread;
bool search_start_disabled = false;

bool analysis_running() {
    return engine_busy.load(std::memory_order_acquire) && analysis_search.load() &&
           infinite_mode.load() && xboard_mode.load();
}

void start_search() {
    if (search_start_disabled) return;
    // The caller has made sure that a search held here has ended or is
    // ending: the join only waits for its last lines.
    if (search_thread.joinable()) search_thread.join();
    stop_requested.store(false);
    stop_commanded.store(false);
    ponderhit_received.store(false);
    // Set before the thread exists, so a stop that follows at once is never lost.
    engine_busy.store(true, std::memory_order_release);
    search_thread = std::thread(search_main);
}

void stop_search() {
    stop_requested.store(true);
    stop_commanded.store(true);
    wake_waiting_search();
    if (search_thread.joinable()) search_thread.join();
}
