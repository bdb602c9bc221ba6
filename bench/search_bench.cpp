// search_bench [--depth N] [--hash MB]
//
// Runs the engine's real search procedure to a fixed depth over a fixed list
// of positions, each after a new game, and prints per position the nodes and
// the time, then the total node count and the rate. The search is
// deterministic at a fixed depth, so the total is a signature of the search's
// behaviour: it changes only when the search does.
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "position/board.h"
#include "protocol/control.h"
#include "search/driver.h"
#include "search/game.h"
#include "search/output.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace {

// The start position, Kiwipete, and middlegame and endgame positions from the
// test data (Win At Chess and the perft suite).
const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
    "r2q1rk1/pp2ppbp/2p2np1/6B1/3PP1b1/Q1P2N2/P4PPP/3RKB1R b K - 0 1",
    "rnbqkb1r/pp1p1ppp/2p5/4P3/2B5/8/PPP1NnPP/RNBQK2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
};

void usage() { std::fprintf(stderr, "usage: search_bench [--depth N] [--hash MB]\n"); }

}  // namespace

int main(int argc, char** argv) {
    uint32_t depth = 8;
    uint32_t hash_mb = 16;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            depth = uint32_t(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--hash") == 0 && i + 1 < argc) {
            hash_mb = uint32_t(std::atoi(argv[++i]));
        } else {
            usage();
            return 2;
        }
    }

    // The thinking lines and the result go nowhere; the figures are printed below.
    set_output_sink([](const std::string&) {});
    uci_mode = true;
    hash_table.resize(hash_mb);

    uint64_t total = 0;
    double seconds = 0.0;
    int index = 0;
    for (const char* fen : POSITIONS) {
        new_game();
        if (!set_position_fen_quiet(fen)) {
            std::fprintf(stderr, "refused: %s\n", fen);
            return 1;
        }
        // What `go depth N` sets: no clock, no node limit.
        max_depth = depth;
        max_nodes = 0;
        moves_to_go = 0;
        time_inc = 0.0;
        time_base = tRemain = INFINITY;
        engine_busy = true;
        const auto t0 = std::chrono::steady_clock::now();
        search_main();
        const double dt =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += nodes;
        seconds += dt;
        std::printf("%2d %12" PRIu64 " nodes %8.3f s  %s\n", ++index, nodes, dt, fen);
    }
    std::printf("total %" PRIu64 " nodes, %.3f s, %.0f nodes/s (depth %u)\n", total, seconds,
                seconds > 0 ? double(total) / seconds : 0.0, depth);
    return 0;
}
