// The clock variables, the search limits and the time budget.
#pragma once

#include <atomic>
#include <cstdint>

constexpr double DEFAULT_CLOCK = 300000000.0;  // 300 s in microseconds
constexpr uint32_t DEFAULT_MAX_DEPTH = 100;
constexpr int DEFAULT_MOVES_LEFT = 32;
constexpr int EXACT_MOVES_LEFT = 8;
constexpr double LOW_CLOCK_FRACTION = 0.25;
constexpr double BUDGET_FACTOR = 0.5;
constexpr double TIME_MARGIN_US = 50000.0;
constexpr double HARD_LIMIT_FACTOR = 10.0;
constexpr double PONDERHIT_FACTOR = 5.0;
constexpr uint64_t TIME_CHECK_MASK = 0x1ff;
constexpr uint64_t CLOCK_READ_MASK = 0x1fff;

// Times in microseconds; +infinity means no limit.
extern double tRemain;
extern double time_base;
extern double time_inc;
extern int32_t moves_to_go;
extern bool time_supplied;
extern uint32_t max_depth;  // compared unsigned: sd -1 means no limit
extern uint32_t max_nodes;  // 0 means none
extern std::atomic<bool> tExact;
extern std::atomic<double> t2thnk;
extern double tSpent;
extern int32_t moves_left;

// Set by on_ponderhit, cleared at every search start: a ponder search runs
// without clock limits until its ponderhit arrives.
extern std::atomic<bool> ponderhit_received;

// The limits and clock of a started engine: depth 100, no node limit, sudden
// death with 300 s on the clock and no increment.
void set_default_limits();

void compute_time_budget();
void check_time();
void on_ponderhit();
