#include "search/report.h"

uint64_t q_nodes = 0;
uint64_t cuts = 0;
uint64_t cuts_at[5] = {};
uint64_t q_cuts = 0;
uint64_t q_cuts_at[5] = {};
uint64_t hash_probes = 0;
uint64_t hash_value_cuts = 0;
uint64_t hash_move_tries = 0;
uint64_t hash_move_cuts = 0;
uint64_t null_probes = 0;
uint64_t null_cuts = 0;
uint64_t futility_probes = 0;
uint64_t futility_hits = 0;

void reset_search_statistics() {
    q_nodes = cuts = q_cuts = 0;
    for (int i = 0; i < 5; ++i) cuts_at[i] = q_cuts_at[i] = 0;
    hash_probes = hash_value_cuts = hash_move_tries = hash_move_cuts = 0;
    null_probes = null_cuts = futility_probes = futility_hits = 0;
}
