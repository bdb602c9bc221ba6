// A child engine process on two pipes, for the stress, reproducibility and
// resource-limit tests: lines go to its standard input, its standard output
// is read line by line with deadlines, and the child is killed if it is
// still there at the end. Nothing here can block without a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EnginePipe {
  public:
    // Starts the program. address_space_bytes > 0 sets RLIMIT_AS (as
    // `ulimit -v` does) in the child before it starts. False when the
    // program could not be started.
    bool start(const std::string& program, uint64_t address_space_bytes = 0);
    ~EnginePipe();

    // Writes the line and a line feed. False when the child closed its input.
    bool send(const std::string& line);
    void close_input();

    // The next line of the child's output (without its line feed), waiting
    // at most timeout. False on timeout or when the output ended; eof() says
    // which.
    bool read_line(std::string& line, std::chrono::milliseconds timeout);
    // Whether a line is already buffered or arrives within the timeout.
    bool line_ready(std::chrono::milliseconds timeout);
    bool eof() const { return eof_; }

    // Reads lines until one satisfies done (true) or the timeout passes
    // (false). Every line read is appended to seen when it is given.
    bool read_until(const std::function<bool(const std::string&)>& done,
                    std::chrono::milliseconds timeout, std::vector<std::string>* seen = nullptr);

    // Waits for the child to exit and returns its exit status; a child that
    // is still running after the timeout is killed and -1 returned. A child
    // ended by a signal gives 128 + the signal number.
    int wait_exit(std::chrono::milliseconds timeout);

    pid_t pid() const { return pid_; }

  private:
    bool fill(std::chrono::milliseconds timeout);
    void kill_child();

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool eof_ = false;
    bool reaped_ = false;
    std::string buffer_;
};

// The engine program the tests run: $OBRIN_ENGINE when set, else the path
// the build gave.
std::string engine_program();

// Replaces every number after the given words ("time", "nps") with the word
// alone, so that lines that differ only in times and rates compare equal.
std::string without_times(const std::string& line, const std::vector<std::string>& words);
