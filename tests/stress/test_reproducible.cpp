// The same session run in two engine processes gives the same output, apart
// from the times and rates: the keys, the table, the move order and the node
// counts of fixed-depth and fixed-node searches depend on nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine_pipe.h"

using std::chrono::milliseconds;

namespace {

constexpr milliseconds DEADLINE{120000};

struct Step {
    std::string command;
    std::string reply_prefix;  // read up to the first line that starts so; empty: none
};

// Runs the steps in a new process and returns every line it wrote, with the
// fields that measure time blanked out by mask.
std::vector<std::string> run_session(const std::vector<Step>& steps,
                                     std::string (*mask)(const std::string&)) {
    EnginePipe engine;
    std::vector<std::string> out;
    if (!engine.start(engine_program())) {
        ADD_FAILURE() << "cannot start " << engine_program();
        return out;
    }
    for (const Step& step : steps) {
        engine.send(step.command);
        if (step.reply_prefix.empty()) continue;
        std::vector<std::string> seen;
        const bool ok = engine.read_until(
            [&](const std::string& l) { return l.rfind(step.reply_prefix, 0) == 0; }, DEADLINE,
            &seen);
        for (const std::string& l : seen) out.push_back(mask(l));
        if (!ok) {
            ADD_FAILURE() << "no \"" << step.reply_prefix << "\" after " << step.command;
            break;
        }
    }
    engine.send("quit");
    engine.close_input();
    std::string line;
    while (engine.read_line(line, DEADLINE)) out.push_back(mask(line));
    EXPECT_EQ(engine.wait_exit(DEADLINE), 0);
    return out;
}

std::string mask_uci(const std::string& line) { return without_times(line, {"time", "nps"}); }

// The xboard thinking line is ply, score, time in centiseconds, nodes and the
// variation: its third field is the time.
std::string mask_xboard(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() >= 4 && !words[0].empty() && std::isdigit((unsigned char)words[0][0]))
        words[2] = "<time>";
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

void expect_same(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i;
}

const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

}  // namespace

TEST(Reproducible, UciFixedDepthAndNodeSearchesRepeat) {
    const std::vector<Step> steps = {
        {"uci", "uciok"},
        {"isready", "readyok"},
        {"ucinewgame", ""},
        {"position startpos", ""},
        {"go depth 6", "bestmove"},
        {"position startpos moves e2e4 e7e5 g1f3", ""},
        {"go nodes 30000", "bestmove"},
        {std::string("position fen ") + KIWIPETE, "( hash_key"},
        {"go depth 5", "bestmove"},
        // The table keeps what the earlier searches stored: the next search
        // reads it, so the order of the session matters and must repeat.
        {std::string("position fen ") + KIWIPETE + " moves e1g1 a6e2", "( hash_key"},
        {"go nodes 50000", "bestmove"},
        {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "( hash_key"},
        {"go depth 9", "bestmove"},
        {"ucinewgame", ""},
        {"position startpos moves d2d4 d7d5 c2c4", ""},
        {"go nodes 20000", "bestmove"},
        {"isready", "readyok"},
    };
    const auto first = run_session(steps, mask_uci);
    const auto second = run_session(steps, mask_uci);
    expect_same(first, second);
}

TEST(Reproducible, XboardFixedDepthAndNodeGamesRepeat) {
    // The engine plays its own moves on its board here: a short game of
    // searches, each from the position the previous one left.
    const std::vector<Step> steps = {
        {"xboard", "( build date"},
        {"protover 2", "feature"},
        {"new", ""},
        {"sd 5", ""},
        {"go", "move "},
        {"e7e5", "move "},
        {"force", ""},
        {std::string("setboard ") + KIWIPETE, "( hash_key"},
        {"sn 40000", ""},
        {"go", "move "},
        {"sd 4", ""},
        {"go", "move "},
    };
    const auto first = run_session(steps, mask_xboard);
    const auto second = run_session(steps, mask_xboard);
    expect_same(first, second);
}
