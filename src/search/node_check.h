// Debug builds with OBRIN_CHECK_POSITION (the sanitizer trees) check the
// whole position on entry to every search and quiescence node, so that a
// make/unmake fault stops the program where it happens. Release builds
// compile the check away.
#pragma once

#ifdef OBRIN_CHECK_POSITION
#include <cstdio>
#include <cstdlib>
#include <string>

#include "position/consistency.h"

inline void check_node_position(const char* where) {
    const std::string fault = position_inconsistency(true);
    if (fault.empty()) return;
    std::fprintf(stderr, "%s: inconsistent position: %s\n", where, fault.c_str());
    std::abort();
}
#define CHECK_NODE_POSITION(where) check_node_position(where)
#else
#define CHECK_NODE_POSITION(where) ((void)0)
#endif
