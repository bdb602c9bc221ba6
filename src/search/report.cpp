#include "search/report.h"

uint64_t cuts = 0;
uint64_t cuts_at[5] = {};
