// Search statistics counters.
#pragma once

#include <cstdint>

extern uint64_t cuts;
extern uint64_t cuts_at[5];
