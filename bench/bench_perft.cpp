// Cost of perft and of move generation alone, from the start position and
// from Kiwipete; the rate counter is leaves (or generated moves) per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "eval/material.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/zobrist.h"
#include "search/game.h"

namespace {

// Index 0 is the start position and index 1 is Kiwipete; the benchmarks pick one through
// state.range(0) or a fixed index.
const char* const FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};

// Rebuilds the evaluation tables on each call, then resets ply and game_ply, the score halves and
// the hash key for the loaded position. Returns false when load_fen refuses the FEN.
bool set_up(int index) {
    init_evaluation();
    if (!load_fen(FENS[index])) return false;
    ply = 0;
    game_ply = 0;
    compute_material_pst();
    hash_key = compute_hash_key();
    return true;
}

// Args: position index, depth.
void BM_Perft(benchmark::State& state) {
    if (!set_up(int(state.range(0)))) {
        state.SkipWithError("FEN refused");
        return;
    }
    const int depth = int(state.range(1));
    uint64_t leaves = 0;
    for (auto _ : state) {
        // perft adds its leaves to the global nodes, so nodes is reset before each run and summed
        // into leaves. kIsRate divides that sum by the elapsed time.
        nodes = 0;
        perft(depth);
        leaves += nodes;
    }
    state.counters["leaves/s"] = benchmark::Counter(double(leaves), benchmark::Counter::kIsRate);
}
// Arguments are {position index, depth}: the start position at depth 4 and Kiwipete at depth 3.
BENCHMARK(BM_Perft)->Args({0, 4})->Args({1, 3})->Unit(benchmark::kMillisecond);

void BM_GenerateMoves(benchmark::State& state) {
    if (!set_up(int(state.range(0)))) {
        state.SkipWithError("FEN refused");
        return;
    }
    Move list[MAX_MOVES];
    uint64_t moves = 0;
    for (auto _ : state) {
        // Moves are generated without ordering from the same position every iteration, and their
        // counts are summed for the rate counter.
        int n = generate_moves(list, GEN_NO_ORDER, nullptr);
        benchmark::DoNotOptimize(list);
        moves += uint64_t(n);
    }
    state.counters["moves/s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateMoves)->Arg(0)->Arg(1);

void BM_GenCaptures(benchmark::State& state) {
    if (!set_up(1)) {
        state.SkipWithError("FEN refused");
        return;
    }
    Move list[MAX_MOVES];
    for (auto _ : state) {
        // Always uses Kiwipete. DoNotOptimize on both the count and the list keeps the generation
        // from being removed.
        benchmark::DoNotOptimize(gen_captures(list));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_GenCaptures);

}  // namespace

BENCHMARK_MAIN();
