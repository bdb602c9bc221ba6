// The result report of a search and the search statistics counters.
#pragma once

#include <cstdint>

// Statistics counters: zeroed at the start of every search, printed only by
// the console statistics.
extern uint64_t q_nodes;
extern uint64_t cuts;
extern uint64_t cuts_at[5];
extern uint64_t q_cuts;
extern uint64_t q_cuts_at[5];
extern uint64_t hash_probes;
extern uint64_t hash_value_cuts;
extern uint64_t hash_move_tries;
extern uint64_t hash_move_cuts;
extern uint64_t null_probes;
extern uint64_t null_cuts;
extern uint64_t futility_probes;
extern uint64_t futility_hits;

void reset_search_statistics();

// Step 1, while engine_busy is still set: takes everything the report will
// write and, outside UCI mode, plays the move on the game board. Prints nothing.
void play_result_move();
// Step 2, after engine_busy is cleared: writes the lines step 1 prepared.
void report_search_result();
