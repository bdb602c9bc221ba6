// A microsecond stopwatch over the monotonic high-resolution clock.
#pragma once

#include <atomic>
#include <cstdint>

// The counter is std::chrono::steady_clock, read in nanosecond ticks. The
// fields are atomics so that the main thread (a ponder hit) and the search
// thread can read the search's stopwatch at the same moment; each reading
// works on its own copy of the counter value.
class Stopwatch {
public:
    Stopwatch();
    void start();
    void stop();
    // Microseconds since the last start, with the fraction of a microsecond.
    double elapsed_us();

    std::atomic<double> start_us{0.0};
    std::atomic<double> end_us{0.0};
    std::atomic<int32_t> stopped{0};
    int64_t frequency;  // ticks per second, read once at construction
    std::atomic<int64_t> start_count{0};
    std::atomic<int64_t> end_count{0};
};
