/*
 * Runs the engine binary as a child process on two non-blocking pipes and gives tests line-based
 * reading and writing with deadlines. Output is gathered into pending_ by fill and split off by
 * take_line; read_line loops over these two, and collect_until, collect_for and wait_for loop over
 * read_line. A write that finds the pipe full drains the child's output meanwhile, so neither side
 * waits on the other. running reaps the child once and caches its status in exit_status_, which
 * wait_exit and the destructor rely on.
 */
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 once the deadline has passed, so poll never gets a negative timeout, which would
// make it wait without end.
int ms_left(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

// The cast is needed because Seconds counts in double; it truncates toward zero.
Clock::time_point deadline_after(Seconds timeout) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
}

}  // namespace

EngineProcess::EngineProcess() {
    // A write to a child that has ended must fail, not kill the test.
    signal(SIGPIPE, SIG_IGN);
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // In the child, the pipe ends become stdin and stdout and all four originals are closed; a
    // kept copy of in_pipe[1] would stop the child ever seeing end of input.
    if (pid_ == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        execl(OBRIN_BINARY, OBRIN_BINARY, static_cast<char*>(nullptr));
        std::perror("exec " OBRIN_BINARY);
        // _exit skips the atexit handlers and stdio flushes that the forked copy shares with the
        // test process.
        _exit(127);
    }
    // Closing the child's ends here is what makes read return 0 once the child's output ends.
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    // Both ends are non-blocking, so every wait happens in poll with a timeout, never in read or
    // write.
    fcntl(to_child_, F_SETFL, fcntl(to_child_, F_GETFL) | O_NONBLOCK);
    fcntl(from_child_, F_SETFL, fcntl(from_child_, F_GETFL) | O_NONBLOCK);
}

// Input is closed first so the child sees end of input; a child still running is then killed and
// reaped, leaving no zombie.
EngineProcess::~EngineProcess() {
    if (to_child_ >= 0) close(to_child_);
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (from_child_ >= 0) close(from_child_);
}

void EngineProcess::write_text(const std::string& data) {
    if (to_child_ < 0) return;
    size_t done = 0;
    const auto deadline = deadline_after(ANSWER_DEADLINE);
    while (done < data.size()) {
        const ssize_t n = write(to_child_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        // With SIGPIPE ignored, a write to an ended child fails with EPIPE and lands here.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the child has gone
        if (ms_left(deadline) == 0) return;
        // The pipe is full: read what the child says meanwhile, so that it
        // is never blocked on its own output while waiting for our input.
        pollfd fds[2] = {{to_child_, POLLOUT, 0}, {from_child_, POLLIN, 0}};
        // Once output has ended, only the input end is polled.
        poll(fds, output_ended_ ? 1 : 2, 50);
        if (!output_ended_ && (fds[1].revents & (POLLIN | POLLHUP))) fill(0);
    }
}

void EngineProcess::close_input() {
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

bool EngineProcess::fill(int timeout_ms) {
    if (output_ended_) return false;
    pollfd fd{from_child_, POLLIN, 0};
    const int ready = poll(&fd, 1, timeout_ms);
    // A timeout or poll error reads nothing but still returns true: output is not known to have
    // ended.
    if (ready <= 0) return true;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(from_child_, buffer, sizeof buffer);
        if (n > 0) {
            pending_.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) output_ended_ = true;
        break;  // 0: output ended; -1: nothing more for now
    }
    return !output_ended_;
}

// Text after the last line feed stays in pending_ until its line feed arrives.
std::optional<std::string> EngineProcess::take_line() {
    const size_t end = pending_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

std::optional<std::string> EngineProcess::read_line(Seconds timeout) {
    const auto deadline = deadline_after(timeout);
    while (true) {
        if (auto line = take_line()) return line;
        if (output_ended_ || ms_left(deadline) == 0) return std::nullopt;
        // At most 100 ms per fill, so the deadline is checked at least ten times a second.
        fill(std::min(ms_left(deadline), 100));
    }
}

std::optional<std::string> EngineProcess::wait_for(const std::string& prefix, Seconds timeout) {
    bool found = false;
    std::vector<std::string> lines = collect_until(prefix, &found, timeout);
    if (!found) return std::nullopt;
    return lines.back();
}

std::vector<std::string> EngineProcess::collect_until(const std::string& prefix, bool* found,
                                                      Seconds timeout) {
    const auto deadline = deadline_after(timeout);
    std::vector<std::string> lines;
    *found = false;
    while (true) {
        const Seconds left = deadline - Clock::now();
        // Past the deadline, complete lines already in pending_ are still taken, since read_line
        // tries take_line before it checks its deadline.
        if (left.count() <= 0 && pending_.find('\n') == std::string::npos) return lines;
        auto line = read_line(left.count() > 0 ? left : Seconds(0));
        if (!line) return lines;
        lines.push_back(*line);
        if (starts_with(*line, prefix)) {
            *found = true;
            return lines;
        }
    }
}

// Waits out the whole period however many lines come, stopping early only when output ends, then
// takes the complete lines still buffered.
std::vector<std::string> EngineProcess::collect_for(Seconds period) {
    const auto deadline = deadline_after(period);
    std::vector<std::string> lines;
    while (true) {
        const Seconds left = deadline - Clock::now();
        if (left.count() <= 0) break;
        auto line = read_line(left);
        if (line)
            lines.push_back(*line);
        else if (output_ended_)
            break;
    }
    while (auto line = take_line()) lines.push_back(*line);
    return lines;
}

bool EngineProcess::running() {
    // A cached status means the child was already reaped; a second waitpid on it would fail.
    if (pid_ <= 0 || exit_status_) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r < 0) {
        exit_status_ = -1;
        return false;
    }
    // A child ended by a signal is recorded as -1, as is a waitpid error above.
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

std::optional<int> EngineProcess::wait_exit(Seconds timeout) {
    const auto deadline = deadline_after(timeout);
    while (running()) {
        if (ms_left(deadline) == 0) return std::nullopt;
        // Keep the child's output flowing while it ends.
        fill(20);
        if (output_ended_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exit_status_ || *exit_status_ < 0) return std::nullopt;
    return exit_status_;
}
