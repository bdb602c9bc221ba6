#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "search/stopwatch.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Stopwatch, RunningReadingsNeverDecrease) {
    Stopwatch w;
    w.start();
    double last = w.elapsed_us();
    EXPECT_GE(last, 0.0);
    for (int i = 0; i < 10000; ++i) {
        const double r = w.elapsed_us();
        ASSERT_GE(r, last);
        last = r;
    }
}

// Readings are microseconds: never more than an outside clock measured
// around them, never less than a sleep inside them.
TEST(Stopwatch, ReadsMicroseconds) {
    Stopwatch w;
    const auto before = steady_clock::now();
    w.start();
    std::this_thread::sleep_for(milliseconds(10));
    const double r = w.elapsed_us();
    const double outside =
        double(std::chrono::duration_cast<microseconds>(steady_clock::now() - before).count());
    EXPECT_GE(r, 10000.0);
    EXPECT_LE(r, outside + 1.0);
    EXPECT_DOUBLE_EQ(w.end_us.load() - w.start_us.load(), r);
}

TEST(Stopwatch, StoppedReadingDoesNotMove) {
    Stopwatch w;
    w.start();
    std::this_thread::sleep_for(milliseconds(2));
    w.stop();
    const double a = w.elapsed_us();
    std::this_thread::sleep_for(milliseconds(5));
    const double b = w.elapsed_us();
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 2000.0);
}

TEST(Stopwatch, RestartForgetsTheEarlierInterval) {
    Stopwatch w;
    w.start();
    std::this_thread::sleep_for(milliseconds(5));
    w.stop();
    const int64_t stopped_at = w.end_count.load();
    const double first = w.elapsed_us();
    ASSERT_GE(first, 5000.0);

    w.start();
    EXPECT_EQ(w.stopped.load(), 0);
    // The new interval begins at or after the end of the old one.
    EXPECT_GE(w.start_count.load(), stopped_at);
    const double a = w.elapsed_us();
    EXPECT_GE(a, 0.0);
    std::this_thread::sleep_for(milliseconds(2));
    // Running again: the reading moves on.
    EXPECT_GE(w.elapsed_us(), a + 2000.0);
}

// The main thread reads the search's stopwatch while the search thread
// does; each thread's readings still never decrease.
TEST(Stopwatch, TwoThreadsReadAtOnce) {
    Stopwatch w;
    w.start();
    std::atomic<bool> failed{false};
    auto reader = [&] {
        double last = 0.0;
        for (int i = 0; i < 20000; ++i) {
            const double r = w.elapsed_us();
            if (r < last) failed = true;
            last = r;
        }
    };
    std::thread other(reader);
    reader();
    other.join();
    EXPECT_FALSE(failed.load());
}

}  // namespace
