// The engine binary as a child process on two pipes: lines written to its
// standard input, lines read from its standard output with deadlines. Every
// wait ends at its deadline, and the child is killed when the object goes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

using Seconds = std::chrono::duration<double>;

// Generous deadlines: the machine may be small, shared and running a
// sanitizer build. A test never waits longer than these for one answer.
inline constexpr Seconds ANSWER_DEADLINE{30.0};
inline constexpr Seconds SEARCH_DEADLINE{120.0};

class EngineProcess {
  public:
    EngineProcess();  // starts OBRIN_BINARY
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Writes the text and a line feed (raw: the text may hold anything).
    void write_line(const std::string& text) { write_text(text + "\n"); }
    // Writes the text as it is.
    void write_text(const std::string& data);
    // Closes the child's standard input: the end of its input.
    void close_input();

    // The next line, or nothing when none arrives in time (or output ended).
    std::optional<std::string> read_line(Seconds timeout = ANSWER_DEADLINE);
    // Reads lines until one starts with the prefix; that line, or nothing.
    std::optional<std::string> wait_for(const std::string& prefix,
                                        Seconds timeout = ANSWER_DEADLINE);
    // Every line read until (and including) the first that starts with the
    // prefix; `found` tells whether it came in time.
    std::vector<std::string> collect_until(const std::string& prefix, bool* found,
                                           Seconds timeout = ANSWER_DEADLINE);
    // Every line that arrives within the period (the whole period is waited).
    std::vector<std::string> collect_for(Seconds period);

    // Waits for the child to end; its exit status, or nothing when it is
    // still running at the deadline (or ended by a signal).
    std::optional<int> wait_exit(Seconds timeout = ANSWER_DEADLINE);
    bool running();

  private:
    // Reads what the child has written, waiting at most timeout_ms; false
    // when its output has ended.
    bool fill(int timeout_ms);
    std::optional<std::string> take_line();

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool output_ended_ = false;
    std::string pending_;  // read, not yet split into lines
    std::optional<int> exit_status_;
};

inline bool starts_with(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}
