// Cost of one static evaluation over the positions of the perft suite.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval/material.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/pawn_files.h"

namespace {

// Each line is cut at its first ';' and stripped of trailing spaces and carriage returns, so "FEN
// ;D1 20" keeps only "FEN". Blank lines are dropped, and a file that cannot be opened yields an
// empty vector.
std::vector<std::string> suite_fens() {
    std::vector<std::string> fens;
    std::ifstream file(std::string(OBRIN_TEST_DATA) + "/perftsuite.epd");
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find(';'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) fens.push_back(line);
    }
    return fens;
}

// Loads the FEN into the globals, resets ply to 0 and rebuilds the incremental score halves.
// Returns false when load_fen refuses the FEN.
bool set_up(const std::string& fen) {
    if (!load_fen(fen.c_str())) return false;
    ply = 0;
    compute_material_pst();
    return true;
}

// Evaluates each position a block of calls in a row, then moves on to the
// next; the set-up runs with the clock paused.
void BM_Evaluate(benchmark::State& state) {
    init_evaluation();
    std::vector<std::string> fens;
    // Each FEN is loaded once here only to keep those the reader accepts, so the timed loop never
    // sets up a refused position.
    for (const std::string& fen : suite_fens())
        if (set_up(fen)) fens.push_back(fen);
    if (fens.empty()) {
        state.SkipWithError("no positions in perftsuite.epd");
        return;
    }
    // The number of consecutive evaluate calls per position: with Arg(4096), each position is
    // evaluated 4096 times before the next one is loaded.
    const unsigned block = unsigned(state.range(0));
    size_t next = 0;
    unsigned left = 0;
    for (auto _ : state) {
        // The set-up runs only when the current block is used up, with the clock paused so that
        // loading is not timed. next wraps to 0 after the last position.
        if (left == 0) {
            state.PauseTiming();
            set_up(fens[next]);
            next = (next + 1) % fens.size();
            left = block;
            state.ResumeTiming();
        }
        --left;
        // DoNotOptimize keeps the result alive, so the call cannot be dropped as unused.
        benchmark::DoNotOptimize(evaluate());
    }
    // Reports how many positions the reader accepted, not how many were evaluated.
    state.counters["positions"] = double(fens.size());
}
BENCHMARK(BM_Evaluate)->Arg(4096);

// Everything evaluate reads, copied out of the globals once per position so
// that the positions can alternate call by call.
struct Snapshot {
    uint8_t board[137];
    PieceList lists[2];
    uint8_t king_slots[2];
    int32_t side;
    PlyState root;
    int32_t counts[2], weights[2];
    int32_t rear[10][2], front[10][2];
    int16_t mg, eg;

    // Copies the globals that load_fen and compute_material_pst set up. Of each king_ref only the
    // slot is kept, and of the ply records only record 0.
    void take() {
        std::memcpy(board, ::board, sizeof board);
        std::memcpy(lists, piece_list, sizeof lists);
        for (int c = 0; c < 2; ++c) king_slots[c] = king_ref[c].slot;
        side = side_to_move;
        root = ply_record(0);
        std::memcpy(counts, piece_count, sizeof counts);
        std::memcpy(weights, phase_weight_sum, sizeof weights);
        std::memcpy(rear, pawn_rear, sizeof rear);
        std::memcpy(front, pawn_front, sizeof front);
        mg = mg_score;
        eg = eg_score;
    }
    void restore() const {
        std::memcpy(::board, board, sizeof board);
        std::memcpy(piece_list, lists, sizeof lists);
        for (int c = 0; c < 2; ++c) king_ref[c].slot = king_slots[c];
        side_to_move = side;
        ply_record(0) = root;
        std::memcpy(piece_count, counts, sizeof counts);
        std::memcpy(phase_weight_sum, weights, sizeof weights);
        std::memcpy(pawn_rear, rear, sizeof rear);
        std::memcpy(pawn_front, front, sizeof front);
        mg_score = mg;
        eg_score = eg;
    }
};

// One snapshot per accepted FEN, in file order. Each one is taken right after its set_up, so it
// holds that position's freshly computed sums.
std::vector<Snapshot> suite_snapshots() {
    init_evaluation();
    std::vector<Snapshot> out;
    for (const std::string& fen : suite_fens()) {
        if (!set_up(fen)) continue;
        out.emplace_back();
        out.back().take();
    }
    return out;
}

// A different position at every call: the snapshot copy plus evaluate.
// BM_RestoreOnly measures the copy alone, to be subtracted.
void BM_EvaluateMixed(benchmark::State& state) {
    // The snapshots are built before the loop, so the file reading and set-ups are not timed.
    const std::vector<Snapshot> snaps = suite_snapshots();
    if (snaps.empty()) {
        state.SkipWithError("no positions in perftsuite.epd");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        // Writing the snapshot back each call makes every evaluate see a different position than
        // the call before.
        snaps[i].restore();
        benchmark::DoNotOptimize(evaluate());
        if (++i == snaps.size()) i = 0;
    }
}
BENCHMARK(BM_EvaluateMixed);

void BM_RestoreOnly(benchmark::State& state) {
    const std::vector<Snapshot> snaps = suite_snapshots();
    if (snaps.empty()) {
        state.SkipWithError("no positions in perftsuite.epd");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        snaps[i].restore();
        // ClobberMemory makes the stores from restore count as observed, so the copy is not
        // removed even though nothing here reads it.
        benchmark::ClobberMemory();
        if (++i == snaps.size()) i = 0;
    }
}
BENCHMARK(BM_RestoreOnly);

}  // namespace

BENCHMARK_MAIN();
