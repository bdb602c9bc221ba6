#include "search/tt.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "position/board.h"
#include "protocol/control.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tables.h"

namespace {

// What one bucket really costs: its pointer, and its array of four entries
// as the allocator hands it out (48 bytes plus the allocator's header,
// rounded up to its 16-byte granule).
constexpr uint64_t BUCKET_REAL_BYTES = sizeof(HashEntry*) + 64;

// Linux overcommits memory: a huge table may be "allocated" and the process
// then killed while clear touches it. A table that would take more than half
// of the machine's physical memory is refused up front as a failed allocation.
bool fits_in_memory(uint32_t bucket_count) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return true;
    const uint64_t physical = uint64_t(pages) * uint64_t(page_size);
    return uint64_t(bucket_count) * BUCKET_REAL_BYTES <= physical / 2;
}

void free_buckets(HashEntry** buckets, uint32_t count) {
    if (buckets == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) delete[] buckets[i];
    delete[] buckets;
}

// The pointer table and one array per bucket; nullptr (with everything
// freed again) when any allocation fails.
HashEntry** allocate_buckets(uint32_t count, uint32_t ways) {
    HashEntry** table = new (std::nothrow) HashEntry*[count];
    if (table == nullptr) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        table[i] = new (std::nothrow) HashEntry[ways];
        if (table[i] == nullptr) {
            free_buckets(table, i);
            return nullptr;
        }
    }
    return table;
}

}  // namespace

uint32_t hash_bucket_count_for(uint32_t mb) {
    // 32-bit unsigned arithmetic with truncating division, as the size rule says.
    const uint32_t entries = ((mb * 1000u) / HASH_ENTRY_BYTES) * 1000u;
    const uint32_t b = entries / HASH_WAYS;
    if (b < 2) return 1;
    uint32_t p = 1;
    while (p <= b / 2) p <<= 1;
    return p;
}

HashTable::HashTable() {
    ways = HASH_WAYS;
    allocate(DEFAULT_HASH_MB);
}

HashTable::~HashTable() {
    free_buckets(buckets, bucket_count);
    buckets = nullptr;
    bucket_count = 0;
}

bool HashTable::allocate(uint32_t mb) {
    const uint32_t wanted = hash_bucket_count_for(mb);
    HashEntry** fresh = fits_in_memory(wanted) ? allocate_buckets(wanted, ways) : nullptr;
    bool ok = fresh != nullptr;
    if (ok) {
        // The new table stands before the old one is freed, so a failure
        // above leaves the previous table in use.
        free_buckets(buckets, bucket_count);
        buckets = fresh;
        bucket_count = wanted;
    } else if (buckets == nullptr) {
        // No previous table (start-up): one bucket, which always fits.
        buckets = allocate_buckets(1, ways);
        bucket_count = 1;
    }
    mask = bucket_count - 1;
    clear();
    return ok;
}

void HashTable::clear() {
    used_bytes = 0;
    // The usual four ways as one fixed-size block of zeros per bucket, which
    // the compiler writes inline.
    if (ways == HASH_WAYS) {
        for (uint32_t i = 0; i < bucket_count; ++i)
            std::memset(static_cast<void*>(buckets[i]), 0, sizeof(HashEntry) * HASH_WAYS);
        return;
    }
    for (uint32_t i = 0; i < bucket_count; ++i)
        for (uint32_t w = 0; w < ways; ++w) buckets[i][w] = HashEntry{};
}

void HashTable::store(uint32_t index, uint32_t key, int16_t score, Move move, uint8_t depth,
                      uint8_t bound) {
    HashEntry* bucket = buckets[index & mask];
    HashEntry* e = nullptr;
    for (uint32_t w = 0; w < ways && e == nullptr; ++w)
        if (bucket[w].key == key) e = &bucket[w];
    for (uint32_t w = 0; w < ways && e == nullptr; ++w)
        if (bucket[w].key == 0 && bucket[w].depth == 0) {
            e = &bucket[w];
            used_bytes += HASH_ENTRY_BYTES;
        }
    if (e == nullptr && ways == 1) e = &bucket[0];
    for (uint32_t w = 1; w < ways && e == nullptr; ++w)
        if (bucket[w].depth < depth) e = &bucket[w];
    if (e == nullptr) e = &bucket[0];

    e->key = key;
    e->move = move;
    e->depth = depth;
    e->flags = uint8_t((e->flags & ~BOUND_MASK) | (bound & BOUND_MASK));
    e->score = score;
}

unsigned HashTable::probe(uint32_t index, uint32_t key, HashEntry* out) const {
    const HashEntry* bucket = buckets[index & mask];
    unsigned n = 0;
    const HashEntry* found = &bucket[0];
    for (uint32_t w = 0; w < ways; ++w)
        if (bucket[w].key == key) {
            ++n;
            found = &bucket[w];
        }
    *out = *found;
    return n;
}

bool HashTable::resize(uint32_t mb) {
    // allocate builds the new table before it frees this one, so that a
    // failed request keeps the table of the previous size (emptied).
    return allocate(mb);
}

uint64_t hash_fill_permill() {
    // In 64 bits: a table of 2^27 buckets or more holds more than 2^32 bytes.
    const uint64_t capacity =
        uint64_t(hash_table.ways) * hash_table.bucket_count * HASH_ENTRY_BYTES;
    return hash_table.used_bytes * 1000 / capacity;
}

void resize_hash_table(int mb) {
    if (engine_busy.load(std::memory_order_acquire)) return;
    engine_busy.store(true);
    hash_table.resize(uint32_t(mb));
    engine_busy.store(false, std::memory_order_release);
}

bool tt_probe(int depth, int16_t* alpha, int16_t beta, HashEntry* entry, bool* have_hash_move) {
    const unsigned n = hash_table.probe(uint32_t(hash_key), uint32_t(hash_key >> 32), entry);
    if (n == 0 || stop_requested.load(std::memory_order_relaxed)) return false;
    ++hash_probes;
    if (entry->depth < depth) {
        ++hash_move_tries;
        *have_hash_move = true;
        return false;
    }
    int s = entry->score;
    if (s > MATE_THRESHOLD && s != 32760) s += entry->depth - ply;
    if (s < -MATE_THRESHOLD && s != -32760) s += ply - entry->depth;
    const uint8_t bound = entry->flags & BOUND_MASK;
    if (bound == BOUND_EXACT || (bound == BOUND_UPPER && s >= -*alpha) ||
        (bound == BOUND_LOWER && s <= -beta)) {
        ++hash_value_cuts;
        pv_table[ply].length = 0;
        *alpha = int16_t(s);
        return true;
    }
    ++hash_move_tries;
    *have_hash_move = true;
    return false;
}

void tt_store(int depth, int16_t alpha0, int16_t best, int16_t beta, unsigned searched, bool cutoff,
              Move move) {
    (void)searched;
    // A search that has been told to stop stores nothing: its nodes end with
    // what they have (a node in check entered after the stop reads as mated),
    // and the next search must not take that for a real result.
    if (stop_requested.load(std::memory_order_relaxed)) return;
    int v;
    uint8_t bound;
    if (cutoff) {
        v = beta;
        bound = BOUND_LOWER;
        if (v > MATE_THRESHOLD && v != 32760) v += ply - depth - 1;
        if (v < -MATE_THRESHOLD && v != -32760) v += depth - ply + 1;
    } else {
        if (best > alpha0) {
            v = best;
            bound = BOUND_EXACT;
            move = pv_table[ply].moves[0];
        } else {
            v = alpha0;
            bound = BOUND_UPPER;
        }
        if (v > MATE_THRESHOLD && v != 32760) v += ply - depth;
        if (v < -MATE_THRESHOLD && v != -32760) v += depth - ply;
    }
    hash_table.store(uint32_t(hash_key), uint32_t(hash_key >> 32), int16_t(-v), move,
                     uint8_t(depth), bound);
}
