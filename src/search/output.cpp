/*
 * Sends every output line either to stdout or to a test sink, with one mutex guarding both the
 * sink and each write.
 */
#include "search/output.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex output_mutex;
std::function<void(const std::string&)> output_sink;
}  // namespace

void output_line(const std::string& line) {
    std::lock_guard<std::mutex> lock(output_mutex);
    if (output_sink) {
        // The sink runs while the lock is held, so it must not call output_line itself.
        output_sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void set_output_sink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(output_mutex);
    output_sink = std::move(sink);
}
