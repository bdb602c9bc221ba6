// Feeds arbitrary bytes through the line loop's dispatcher, one line at a
// time, on the main thread alone: the fuzz target and the replay of its
// findings share this code.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest table the fed commands may ask for, in megabytes: larger Hash and
// memory values are lowered to it (they only make the run slow and big).
// Each input starts with the smallest table, since every new game clears it.
constexpr int FEED_MAX_HASH_MB = 1;
// Deepest perft the fed commands may ask for: a deeper count runs the same
// code over more leaves, and only slows the search for new paths.
constexpr int FEED_MAX_PERFT_DEPTH = 2;

// Once per process: output to nowhere, no search thread ever.
void feed_setup();

// Resets the engine to its start-up state, splits the bytes into lines as the
// line loop reads them and hands each to the dispatcher (and, when it names
// no command, to the move path). After every line the position must pass the
// consistency check, score halves included; otherwise it prints the line and
// aborts.
void feed_commands(const uint8_t* data, size_t size);
