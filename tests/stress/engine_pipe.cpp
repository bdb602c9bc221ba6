/*
 * Runs the engine as a child process joined by two pipes, so that stress tests can write command
 * lines to its input and read its output line by line against deadlines. start forks and execs the
 * program; send writes whole lines. fill, read_line, line_ready and read_until share buffer_ and
 * eof_, with fill the only one that reads the descriptor. close_input, wait_exit and kill_child
 * end the child, and the destructor runs close_input and then wait_exit. engine_program and
 * without_times are free helpers for the tests.
 */
#include "engine_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool EnginePipe::start(const std::string& program, uint64_t address_space_bytes) {
    int in_pipe[2], out_pipe[2];
    if (pipe(in_pipe) != 0) return false;
    if (pipe(out_pipe) != 0) {
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        return false;
    }
    // A child that dies must not kill the test with SIGPIPE on the next write.
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        // The child's input becomes the read end of in_pipe and its output the write end of
        // out_pipe. Closing every original descriptor matters: a write end of in_pipe left open in
        // the child would keep it from ever seeing end of input.
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        // The cap is set in the child before exec, so it limits the engine and not the test.
        if (address_space_bytes > 0) {
            rlimit limit{address_space_bytes, address_space_bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves the forked copy's atexit handlers unrun, and
        // wait_exit then reports 127.
        _exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    // Non-blocking, so that fill's read loop stops once the pipe is empty instead of waiting for
    // more.
    fcntl(from_child_, F_SETFL, fcntl(from_child_, F_GETFL) | O_NONBLOCK);
    return true;
}

EnginePipe::~EnginePipe() {
    // Closing input first lets an engine that reads until end of input exit on its own. wait_exit
    // kills it after 5 s.
    close_input();
    if (pid_ > 0 && !reaped_) wait_exit(milliseconds(5000));
    if (from_child_ >= 0) ::close(from_child_);
}

// Retries partial writes and EINTR. Once the child is gone the write fails instead of raising
// SIGPIPE, so send returns false.
bool EnginePipe::send(const std::string& line) {
    if (to_child_ < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(to_child_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void EnginePipe::close_input() {
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
}

// Reads what is there, waiting at most timeout for the first byte. False on
// timeout or end of output.
bool EnginePipe::fill(milliseconds timeout) {
    if (eof_) return false;
    pollfd p{from_child_, POLLIN, 0};
    // Returns at most one batch. True means readable or hung up, after which the reads run until
    // the pipe is empty or at end of output.
    const int r = poll(&p, 1, int(timeout.count()));
    if (r <= 0) return false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(from_child_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, size_t(n));
            continue;
        }
        if (n == 0) eof_ = true;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    return true;
}

// Lines are returned without their line feed. The deadline covers repeated fills, and a left of
// zero still polls once before failing.
bool EnginePipe::read_line(std::string& line, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        if (eof_) {
            // A last line without its line feed still counts.
            if (buffer_.empty()) return false;
            line.swap(buffer_);
            buffer_.clear();
            return true;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return false;
        fill(left);
    }
}

bool EnginePipe::line_ready(milliseconds timeout) {
    if (buffer_.find('\n') != std::string::npos) return true;
    // A single fill, so this waits at most timeout once, not until a whole line arrives.
    fill(timeout);
    return buffer_.find('\n') != std::string::npos || (eof_ && !buffer_.empty());
}

bool EnginePipe::read_until(const std::function<bool(const std::string&)>& done,
                            milliseconds timeout, std::vector<std::string>* seen) {
    const auto deadline = Clock::now() + timeout;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() < 0 || !read_line(line, left)) return false;
        // Every line read, the matching one included, is kept in seen when given. One deadline
        // spans all the lines.
        if (seen) seen->push_back(line);
        if (done(line)) return true;
    }
}

void EnginePipe::kill_child() {
    // Only while unreaped, so a reused process id is never signalled.
    if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
}

int EnginePipe::wait_exit(milliseconds timeout) {
    if (pid_ <= 0) return -1;
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (r < 0) return -1;
        if (Clock::now() > deadline) {
            kill_child();
            waitpid(pid_, &status, 0);
            reaped_ = true;
            return -1;
        }
        // Keep draining its output so that it never blocks on a full pipe.
        if (!eof_) {
            fill(milliseconds(5));
            const size_t nl = buffer_.rfind('\n');
            // Past 1 MiB, whole lines are dropped and any partial last line is kept, so a chatty
            // child cannot grow the buffer without bound.
            if (nl != std::string::npos && buffer_.size() > (1 << 20)) buffer_.erase(0, nl + 1);
        } else {
            usleep(2000);
        }
    }
    reaped_ = true;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by a signal is reported as 128 plus its number, as shells do: SIGKILL gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string engine_program() {
    // A non-empty OBRIN_ENGINE overrides the built-in OBRIN_ENGINE_PATH.
    if (const char* e = std::getenv("OBRIN_ENGINE"); e != nullptr && *e) return e;
    return OBRIN_ENGINE_PATH;
}

// Drops the word after each listed word, keeps the listed word itself, and joins the rest with
// single spaces. For example, "info depth 5 time 120 nodes 9" with {"time"} gives "info depth 5
// time nodes 9".
std::string without_times(const std::string& line, const std::vector<std::string>& words) {
    std::istringstream in(line);
    std::string word, out;
    bool drop_next = false;
    while (in >> word) {
        if (drop_next) {
            drop_next = false;
            continue;
        }
        if (!out.empty()) out += ' ';
        out += word;
        for (const std::string& w : words)
            if (word == w) drop_next = true;
    }
    return out;
}
