// The transposition table: buckets of four 12-byte entries, found by the low
// half of the position key and recognised by its high half.
#pragma once

#include <cstdint>

#include "position/board.h"
#include "position/types.h"

constexpr uint32_t HASH_WAYS = 4;
constexpr uint32_t HASH_ENTRY_BYTES = 12;
constexpr int DEFAULT_HASH_MB = 64;
constexpr int MAX_HASH_MB = 2048;  // advertised, not enforced

constexpr uint8_t BOUND_EXACT = 1;
constexpr uint8_t BOUND_UPPER = 2;  // no move raised alpha; the score is the node's alpha
constexpr uint8_t BOUND_LOWER = 3;  // a beta cutoff; the score is beta
constexpr uint8_t BOUND_MASK = 3;

struct HashEntry {
    uint32_t key;   // high 32 bits of hash_key
    int16_t score;  // the negated node score, mate-adjusted
    Move move;      // the move to try first
    uint8_t depth;  // remaining depth of the search that stored it; 0 with key 0: empty
    uint8_t flags;  // bits 0-1 the bound
};
static_assert(sizeof(HashEntry) == 12);

class HashTable {
  public:
    HashTable();
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Sizes and allocates the table (the size rule), then empties it. On
    // failure it returns false and a usable table is left: the previous one
    // when there was one, else a single bucket.
    bool allocate(uint32_t mb);
    void clear();
    void store(uint32_t index, uint32_t key, int16_t score, Move move, uint8_t depth,
               uint8_t bound);
    // Counts the entries with the key and copies the last of them (entry 0
    // of the bucket when none matches).
    unsigned probe(uint32_t index, uint32_t key, HashEntry* out) const;
    bool resize(uint32_t mb);

    HashEntry** buckets = nullptr;
    uint32_t ways = HASH_WAYS;
    uint32_t bucket_count = 0;
    uint64_t mask = 0;
    uint64_t used_bytes = 0;
};

extern HashTable hash_table;

// Bucket count the size rule gives for a size in megabytes (32-bit arithmetic).
uint32_t hash_bucket_count_for(uint32_t mb);

// Thousandths of the table's entries that hold data.
uint64_t hash_fill_permill();

// Where the bucket arrays lie when the allocator has placed them evenly
// spaced (as it does when it hands them out one after another): bucket i at
// bucket_layout_base + i * bucket_layout_stride. Set at every allocation;
// the stride is 0 when the arrays are not evenly spaced.
extern uintptr_t bucket_layout_base;
extern uintptr_t bucket_layout_stride;

// Starts loading the current position's bucket into the cache, so that the
// probe a little later finds it there. The address comes from the layout,
// without reading the pointer table, whose own miss would hold the prefetch
// up. Only a hint: it changes nothing, and a wrong address costs nothing.
inline void tt_prefetch() {
    if (bucket_layout_stride == 0) return;
    const uint64_t index = uint32_t(hash_key) & hash_table.mask;
    const char* bucket =
        reinterpret_cast<const char*>(bucket_layout_base + index * bucket_layout_stride);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + sizeof(HashEntry) * HASH_WAYS - 1);
}

void resize_hash_table(int mb);
bool tt_probe(int depth, int16_t* alpha, int16_t beta, HashEntry* entry, bool* have_hash_move);
void tt_store(int depth, int16_t alpha0, int16_t best, int16_t beta, unsigned searched, bool cutoff,
              Move move);
