/*
 * Implements the Stopwatch on std::chrono::steady_clock: start and stop record raw tick counts,
 * and elapsed_us turns both ends into microseconds using the tick rate taken at construction. Each
 * call to elapsed_us also stores the converted ends in start_us and end_us.
 */
#include "search/stopwatch.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

int64_t counter_now() { return Clock::now().time_since_epoch().count(); }
}  // namespace

// Ticks per second from the clock's period ratio: a period of 1/1000000000 s gives 1000000000
// here, so elapsed_us scales each tick by 0.001 microseconds.
Stopwatch::Stopwatch() : frequency(int64_t(Clock::period::den / Clock::period::num)) {}

void Stopwatch::start() {
    stopped.store(0, std::memory_order_relaxed);
    start_count.store(counter_now(), std::memory_order_relaxed);
}

void Stopwatch::stop() {
    stopped.store(1, std::memory_order_relaxed);
    end_count.store(counter_now(), std::memory_order_relaxed);
}

double Stopwatch::elapsed_us() {
    // A running stopwatch reads the counter afresh; a stopped one keeps the
    // value that stop took.
    int64_t end;
    if (stopped.load(std::memory_order_relaxed) == 0) {
        end = counter_now();
        end_count.store(end, std::memory_order_relaxed);
    } else {
        end = end_count.load(std::memory_order_relaxed);
    }
    const double factor = 1000000.0 / double(frequency);
    const double s = double(start_count.load(std::memory_order_relaxed)) * factor;
    const double e = double(end) * factor;
    start_us.store(s, std::memory_order_relaxed);
    end_us.store(e, std::memory_order_relaxed);
    return e - s;
}
