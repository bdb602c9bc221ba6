// Stress of the search thread's start, stop and hand-over from outside, in
// one engine process: 2,000 rounds of go, stop, isready, go infinite, stop,
// position and ponderhit in a seeded random order with random pauses. Every
// search must answer exactly one "bestmove", every isready one "readyok"
// (after the "bestmove" of any search stopped before it), every line must
// be whole, and quit must end the process cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <random>
// GCC 12 warns falsely inside std::regex in the sanitizer builds (-O2).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <string>
#include <thread>

#include "engine_pipe.h"

using std::chrono::milliseconds;

namespace {

// Generous: a sanitizer build on a shared two-core machine is slow.
constexpr milliseconds REPLY_DEADLINE{60000};
constexpr int ROUNDS = 2000;

const std::array<const char*, 6> POSITIONS = {
    "position startpos",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves e1g1",
    "position fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// Every line the engine may write in this session, each matched whole: a
// line that two writers mixed matches none of them.
const std::regex& line_grammar() {
    static const std::string move = "[a-h][1-8][a-h][1-8][qrbn]?";
    static const std::regex grammar(
        "info depth \\d+ score (cp -?\\d+|mate -?\\d+) time \\d+ nodes \\d+ pv( " + move +
        ")* ?"
        "|info nodes \\d+ nps \\d+ currmove " +
        move +
        " currmovenumber \\d+ hashfull \\d+"
        "|bestmove " +
        move + "( ponder " + move +
        ")?"
        "|readyok|resign|\\( hash_key = [0-9a-f]+ \\)"
        "|id name .*|id author .*|option name .*|uciok");
    return grammar;
}

enum class Search { none, finite, ponder, unlimited };

struct Session {
    EnginePipe engine;
    std::mt19937 rng;
    Search running = Search::none;
    // A stop went out after the running search started: it is ending.
    bool stop_sent = false;
    int searches_started = 0;
    int bestmoves = 0;
    int readyoks = 0;
    int isready_sent = 0;
    // For each isready in flight: how many bestmoves must precede its reply
    // (every search started before the last stop sent ahead of it).
    std::deque<int> readyok_needs;
    int stop_barrier = 0;
    std::string failure;
    // The last lines sent (">") and read ("<"), shown when the test fails.
    std::deque<std::string> transcript;

    explicit Session(unsigned seed) : rng(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void fail(const std::string& why) {
        if (failure.empty()) failure = why;
    }

    void note(const std::string& entry) {
        // A run of info lines shows as its last line.
        if (entry.rfind("< info", 0) == 0 && !transcript.empty() &&
            transcript.back().rfind("< info", 0) == 0)
            transcript.pop_back();
        transcript.push_back(entry);
        if (transcript.size() > 60) transcript.pop_front();
    }

    std::string last_lines() const {
        std::string text;
        for (const std::string& l : transcript) text += l + "\n";
        return text;
    }

    void on_line(const std::string& line) {
        note("< " + line);
        if (!std::regex_match(line, line_grammar()))
            fail("unexpected or mixed line: [" + line + "]");
        if (line.rfind("bestmove", 0) == 0) {
            ++bestmoves;
            if (running == Search::none || bestmoves > searches_started)
                fail("a bestmove without a search: [" + line + "]");
            running = Search::none;
        } else if (line == "readyok") {
            ++readyoks;
            if (readyok_needs.empty()) {
                fail("a readyok without an isready");
            } else {
                if (bestmoves < readyok_needs.front())
                    fail("readyok before the bestmove of a search stopped ahead of its isready");
                readyok_needs.pop_front();
            }
        }
    }

    // Handles whatever the engine has written, waiting at most timeout for it.
    void drain(milliseconds timeout) {
        std::string line;
        while (engine.line_ready(timeout)) {
            if (!engine.read_line(line, milliseconds(0))) break;
            on_line(line);
            timeout = milliseconds(0);
        }
    }

    bool send(const std::string& line) {
        note("> " + line);
        if (!engine.send(line)) {
            fail("the engine closed its input before: " + line);
            return false;
        }
        return true;
    }

    // Waits for the running search's bestmove.
    void await_bestmove() {
        const auto deadline = std::chrono::steady_clock::now() + REPLY_DEADLINE;
        std::string line;
        while (running != Search::none && failure.empty()) {
            const auto left = std::chrono::duration_cast<milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() < 0 || !engine.read_line(line, left)) {
                fail("no bestmove within the deadline (search " + std::to_string(searches_started) +
                     ")");
                return;
            }
            on_line(line);
        }
    }

    void stop() {
        send("stop");
        if (running != Search::none) stop_sent = true;
        stop_barrier = searches_started;
    }

    void isready() {
        send("isready");
        ++isready_sent;
        readyok_needs.push_back(stop_barrier);
    }

    // Waits until every isready sent has its readyok.
    void sync() {
        const auto deadline = std::chrono::steady_clock::now() + REPLY_DEADLINE;
        std::string line;
        while (readyoks < isready_sent && failure.empty()) {
            const auto left = std::chrono::duration_cast<milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() < 0 || !engine.read_line(line, left)) {
                fail("no readyok within the deadline");
                return;
            }
            on_line(line);
        }
    }

    void start_search(Search kind) {
        switch (kind) {
            case Search::finite: {
                const int k = pick(0, 3);
                if (k == 0) send("go depth " + std::to_string(pick(1, 4)));
                if (k == 1) send("go nodes " + std::to_string(pick(1, 20000)));
                if (k == 2) send("go movetime " + std::to_string(pick(1, 20)));
                if (k == 3)
                    send("go wtime " + std::to_string(pick(20, 1500)) + " btime " +
                         std::to_string(pick(20, 1500)) + " winc 10 binc 10");
                break;
            }
            case Search::ponder:
                send("go ponder wtime " + std::to_string(pick(100, 3000)) + " btime " +
                     std::to_string(pick(100, 3000)));
                break;
            default:
                // Every limit an earlier go left in force is lifted first, so
                // that this search runs until it is told to stop.
                send("go depth 100 movestogo 0 winc 0 binc 0 infinite");
                break;
        }
        ++searches_started;
        running = kind;
        stop_sent = false;
    }

    // "go" or "go infinite" in the round's order. A search that may still end
    // by itself (or is ending after a stop) is waited for first, since a go
    // that meets its end could either start a search or be ignored; one that
    // cannot end by itself gets the go anyway, which must be ignored.
    void go(bool infinite) {
        if (running == Search::unlimited && !stop_sent) {
            send(infinite ? "go infinite" : "go depth 3");
            return;
        }
        // A ponder search may wait for its ponderhit.
        if (running == Search::ponder && !stop_sent) send("ponderhit");
        if (running != Search::none) await_bestmove();
        if (!failure.empty()) return;
        if (infinite)
            start_search(Search::unlimited);
        else
            start_search(pick(0, 3) == 0 ? Search::ponder : Search::finite);
    }

    void pause() {
        const int k = pick(0, 9);
        if (k < 4) return;  // no pause: the next command follows at once
        if (k < 8)
            std::this_thread::sleep_for(std::chrono::microseconds(pick(50, 1500)));
        else
            drain(milliseconds(pick(1, 5)));
    }
};

}  // namespace

TEST(Stress, RandomRoundsOfSearchControlInOneProcess) {
    const char* seed_text = std::getenv("OBRIN_STRESS_SEED");
    const unsigned seed = seed_text ? unsigned(std::strtoul(seed_text, nullptr, 10)) : 20240601u;
    Session s(seed);
    ASSERT_TRUE(s.engine.start(engine_program())) << engine_program();
    std::vector<std::string> greeting;
    s.send("uci");
    ASSERT_TRUE(s.engine.read_until([](const std::string& l) { return l == "uciok"; },
                                    REPLY_DEADLINE, &greeting))
        << "no uciok";
    s.send("setoption name Hash value 16");
    s.isready();
    s.sync();

    enum Command { GO, STOP, ISREADY, GO_INFINITE, STOP_AGAIN, POSITION, PONDERHIT };
    std::array<Command, 7> round = {GO,         STOP,     ISREADY,  GO_INFINITE,
                                    STOP_AGAIN, POSITION, PONDERHIT};
    int rounds = 0;
    for (; rounds < ROUNDS && s.failure.empty(); ++rounds) {
        std::shuffle(round.begin(), round.end(), s.rng);
        for (Command c : round) {
            switch (c) {
                case GO:
                    s.go(false);
                    break;
                case GO_INFINITE:
                    s.go(true);
                    break;
                case STOP:
                case STOP_AGAIN:
                    s.stop();
                    break;
                case ISREADY:
                    s.isready();
                    break;
                case POSITION:
                    s.send(POSITIONS[size_t(s.pick(0, POSITIONS.size() - 1))]);
                    break;
                case PONDERHIT:
                    s.send("ponderhit");
                    break;
            }
            s.drain(milliseconds(0));
            s.pause();
        }
        // Keep the replies in flight bounded.
        if (rounds % 50 == 49) s.sync();
    }
    s.sync();

    // The last search is still running when quit comes: quit stops it, its
    // bestmove comes, and the process ends by itself.
    if (s.failure.empty()) {
        if (s.running == Search::none) s.start_search(Search::unlimited);
        s.send("quit");
        s.engine.close_input();
        s.await_bestmove();
        std::string line;
        while (s.engine.read_line(line, REPLY_DEADLINE)) s.on_line(line);
        EXPECT_TRUE(s.engine.eof()) << "output still open after quit";
    }
    const int status = s.engine.wait_exit(s.failure.empty() ? REPLY_DEADLINE : milliseconds(2000));

    EXPECT_EQ(s.failure, "") << "seed " << seed << ", last lines:\n" << s.last_lines();
    EXPECT_EQ(s.bestmoves, s.searches_started);
    EXPECT_EQ(s.readyoks, s.isready_sent);
    EXPECT_EQ(status, 0) << "exit status after quit (-1: killed after the deadline)";
    std::printf("%d rounds, %d searches, %d bestmoves, %d readyoks\n", rounds, s.searches_started,
                s.bestmoves, s.readyoks);
}
