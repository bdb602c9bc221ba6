#include "search/timeman.h"

double tRemain = DEFAULT_CLOCK;
double time_base = DEFAULT_CLOCK;
double time_inc = 0.0;
int32_t moves_to_go = 0;
bool time_supplied = false;
uint32_t max_depth = DEFAULT_MAX_DEPTH;
uint32_t max_nodes = 0;
std::atomic<bool> tExact{false};
std::atomic<double> t2thnk{0.0};
double tSpent = 0.0;
int32_t moves_left = 0;
std::atomic<bool> ponderhit_received{false};
