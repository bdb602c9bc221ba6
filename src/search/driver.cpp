#include "search/driver.h"

#include "search/tt.h"

Move root_moves[MAX_MOVES];
uint32_t root_move_count = 0;
uint32_t root_index = 0;
uint32_t root_stable = 0;
uint32_t search_depth = 0;
int32_t resign_count = 0;
uint64_t total_nodes = 0;
double total_time = 0.0;
std::atomic<double> search_start_us{0.0};

// The search's start-up objects, constructed in this order during static
// initialisation and destroyed at exit (the table's storage freed).
Stopwatch search_clock;
HashTable hash_table;
