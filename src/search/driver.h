// Iterative deepening, the root search and the search thread's procedure.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/types.h"
#include "search/stopwatch.h"

constexpr int16_t SCORE_INFINITY = 32760;
constexpr uint32_t FIRST_ITERATION_DEPTH = 2;
constexpr uint32_t MAX_ITERATION_DEPTH = 100;
constexpr uint32_t SINGLE_REPLY_DEPTH = 7;
constexpr uint32_t THINKING_MIN_DEPTH = 3;
constexpr uint32_t CURRMOVE_MIN_DEPTH = 6;
constexpr int RESIGN_SCORE = -850;
constexpr int RESIGN_COUNT_LIMIT = 3;

extern Move root_moves[MAX_MOVES];
extern uint32_t root_move_count;
extern uint32_t root_index;
extern uint32_t root_stable;
extern uint32_t search_depth;
extern int32_t resign_count;
extern uint64_t total_nodes;
extern double total_time;
extern std::atomic<double> search_start_us;
extern Stopwatch search_clock;

void search_main();
void prepare_search();
int16_t root_search(uint32_t depth, int16_t alpha, int16_t beta);

// Wakes a search that has finished its deepening and waits for a ponderhit
// or a stop (see search_main).
void wake_waiting_search();
