#include "search/tt.h"

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>

#include "position/board.h"
#include "protocol/control.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tables.h"

uintptr_t bucket_layout_base = 0;
uintptr_t bucket_layout_stride = 0;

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

// After a table has been freed: the allocator merges the million freed
// arrays and gives their whole pages back to the system, so that a smaller
// table really takes less memory. The next table's arrays are then carved
// in order from the merged space, instead of coming back from the free
// lists in the order they were freed.
void release_freed_buckets() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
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
            release_freed_buckets();
            return nullptr;
        }
    }
    return table;
}

// The probes read the table at random places, and with 4 kB pages nearly
// every probe also misses the processor's address-translation cache (twice:
// the pointer and the bucket). 2 MB pages cover the table with a few dozen
// translations. The table's memory is advised for them once it is in place:
// the kernel's background collapsing (khugepaged, where transparent huge
// pages are enabled on advice) then turns it into 2 MB pages over the next
// minute or so. Asking before the table is first touched would have every
// page fault take a whole fresh 2 MB page, which on a virtual machine can
// take several times as long as the small pages and would delay start-up.
void advise_huge_pages(const void* first, const void* last_end) {
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(first) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(last_end) & ~(HUGE_PAGE - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)first;
    (void)last_end;
#endif
}

void advise_huge_pages_for_table(HashEntry* const* table, uint32_t count, uint32_t ways) {
    advise_huge_pages(table, table + count);
    // The span of the bucket arrays, which the allocator keeps dense.
    const auto address = [table](uint32_t i) { return reinterpret_cast<uintptr_t>(table[i]); };
    uintptr_t low = std::min(address(0), address(count - 1));
    uintptr_t high = std::max(address(0), address(count - 1));
    if (bucket_layout_stride == 0)
        for (uint32_t i = 1; i + 1 < count; ++i) {
            low = std::min(low, address(i));
            high = std::max(high, address(i));
        }
    advise_huge_pages(reinterpret_cast<const void*>(low),
                      reinterpret_cast<const void*>(high + ways * sizeof(HashEntry)));
}

// Finds the even spacing of the bucket arrays, if they have one: the
// spacing of the last two, accepted when it places all but a few of the
// arrays (a handful may come from the allocator's free lists first).
void find_bucket_layout(HashEntry* const* table, uint32_t count) {
    bucket_layout_base = 0;
    bucket_layout_stride = 0;
    if (count < 2) return;
    const uintptr_t last = reinterpret_cast<uintptr_t>(table[count - 1]);
    const uintptr_t stride = last - reinterpret_cast<uintptr_t>(table[count - 2]);
    const uintptr_t base = last - uintptr_t(count - 1) * stride;
    uint32_t misplaced = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (reinterpret_cast<uintptr_t>(table[i]) != base + uintptr_t(i) * stride) ++misplaced;
    if (misplaced > count / 64) return;
    bucket_layout_base = base;
    bucket_layout_stride = stride;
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
        release_freed_buckets();
        buckets = fresh;
        bucket_count = wanted;
    } else if (buckets == nullptr) {
        // No previous table (start-up): one bucket, which always fits.
        buckets = allocate_buckets(1, ways);
        bucket_count = 1;
    }
    mask = bucket_count - 1;
    find_bucket_layout(buckets, bucket_count);
    clear();
    advise_huge_pages_for_table(buckets, bucket_count, ways);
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
