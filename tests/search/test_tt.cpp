#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "position/board.h"
#include "protocol/control.h"
#include "search/report.h"
#include "search/tables.h"
#include "search/tt.h"
#include "test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define OBRIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBRIN_ASAN 1
#endif
#endif

namespace {

const Move SOME_MOVE = make_move_value(0x34, 3, 0);

// Stores and probes go through a small table unless a test sizes it.
class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setup_start_position();
        stop_requested = false;
        engine_busy = false;
        ASSERT_TRUE(hash_table.resize(1));
        reset_search_statistics();
        reset_search_tables();
    }
    void TearDown() override {
        stop_requested = false;
        ply = 0;
    }
};

// Store and probe at both ends of the table, so that an index outside the
// buckets would show under the sanitizers.
void expect_working_table() {
    const uint32_t n = hash_table.bucket_count;
    ASSERT_GE(n, 1u);
    ASSERT_EQ(hash_table.mask, uint64_t(n - 1));
    for (uint32_t index : {0u, n - 1, 0xffffffffu}) {
        hash_table.store(index, 0x12345678u, 77, SOME_MOVE, 5, BOUND_EXACT);
        HashEntry e{};
        EXPECT_EQ(hash_table.probe(index, 0x12345678u, &e), 1u);
        EXPECT_EQ(e.score, 77);
        EXPECT_EQ(e.depth, 5);
    }
    EXPECT_LE(hash_fill_permill(), 1000u);
}

TEST_F(TableTest, SizeRule) {
    const struct {
        uint32_t mb;
        uint32_t buckets;
    } cases[] = {
        {0, 1},
        {1, 16384},
        {16, 262144},
        {64, 1048576},
        {128, 2097152},
        {2048, 33554432},
        // Negative and huge sizes wrap in the 32-bit arithmetic of the rule.
        {uint32_t(-1), 1u << 28},
        {2147483647u, 1u << 28},
    };
    for (const auto& c : cases) EXPECT_EQ(hash_bucket_count_for(c.mb), c.buckets) << c.mb;
}

TEST_F(TableTest, AllocatedSizes) {
    for (uint32_t mb : {0u, 1u, 16u, 64u, 128u}) {
        SCOPED_TRACE(mb);
        hash_table.store(0, 1, 1, SOME_MOVE, 1, BOUND_EXACT);
        ASSERT_TRUE(hash_table.resize(mb));
        EXPECT_EQ(hash_table.bucket_count, hash_bucket_count_for(mb));
        EXPECT_EQ(hash_table.ways, HASH_WAYS);
        EXPECT_EQ(hash_table.used_bytes, 0u);
        HashEntry e{};
        EXPECT_EQ(hash_table.probe(0, 1, &e), 0u);  // emptied
        expect_working_table();
    }
}

bool fits_in_half_of_memory(uint32_t mb) {
    const uint64_t physical = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    // The bucket pointer and the 48-byte array as the allocator hands it out.
    return uint64_t(hash_bucket_count_for(mb)) * (sizeof(HashEntry*) + 64) <= physical / 2;
}

// Sizes the handlers pass on as read: the size rule gives 2^28 buckets
// (about 19 GB with the per-bucket arrays), which is refused before anything
// is allocated; the previous table stays in use.
TEST_F(TableTest, HugeAndNegativeSizesKeepTheTable) {
    for (uint32_t mb : {uint32_t(-1), 2147483647u}) {
        SCOPED_TRACE(mb);
        if (fits_in_half_of_memory(mb))
            GTEST_SKIP() << "this machine would really allocate the table";
        ASSERT_TRUE(hash_table.resize(1));
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(hash_table.resize(mb));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(seconds, 60.0);  // a deadline against a hang, not a speed figure
        EXPECT_EQ(hash_table.bucket_count, 16384u);
        EXPECT_EQ(hash_table.used_bytes, 0u);
        expect_working_table();
    }
    // The same through the option handlers' entry point, with the int as read.
    resize_hash_table(-1);
    EXPECT_EQ(hash_table.bucket_count, 16384u);
    EXPECT_FALSE(engine_busy.load());
    expect_working_table();
}

#ifndef OBRIN_ASAN
// The child's part of the next test: its exit code tells what went wrong.
int resize_under_an_address_space_cap() {
    long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr || std::fscanf(f, "%ld", &pages) != 1) return 3;
    std::fclose(f);
    const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(400) << 20);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 4;
    if (hash_table.resize(1024)) return 5;  // about 1.2 GB of arrays
    if (hash_table.bucket_count != 16384u) return 6;
    hash_table.store(16383, 9, 1, SOME_MOVE, 1, BOUND_EXACT);
    HashEntry e{};
    if (hash_table.probe(16383, 9, &e) != 1) return 7;
    return 0;
}
#endif

// A real allocation failure part of the way through the bucket arrays, in a
// child process whose address space is capped 400 MB above its current size:
// 1024 MB gets its 134 MB pointer table and then runs out among the arrays.
TEST_F(TableTest, FailedAllocationKeepsThePreviousTable) {
#ifdef OBRIN_ASAN
    // Its allocator maps from regions reserved at start-up, so the cap never bites.
    GTEST_SKIP() << "an address-space cap does not limit the address sanitizer's allocator";
#else
    ASSERT_TRUE(hash_table.resize(1));
    EXPECT_EXIT(std::_Exit(resize_under_an_address_space_cap()), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(TableTest, ResizeDuringASearchDoesNothing) {
    engine_busy = true;
    resize_hash_table(0);
    EXPECT_EQ(hash_table.bucket_count, 16384u);
    EXPECT_TRUE(engine_busy.load());
    engine_busy = false;
    resize_hash_table(0);
    EXPECT_EQ(hash_table.bucket_count, 1u);
    EXPECT_FALSE(engine_busy.load());
}

TEST_F(TableTest, ReplacementInAFullBucket) {
    ASSERT_TRUE(hash_table.resize(0));  // one bucket: every index lands in it
    hash_table.store(7, 101, 1, SOME_MOVE, 5, BOUND_EXACT);
    hash_table.store(8, 102, 2, SOME_MOVE, 3, BOUND_EXACT);
    hash_table.store(9, 103, 3, SOME_MOVE, 7, BOUND_EXACT);
    hash_table.store(10, 104, 4, SOME_MOVE, 2, BOUND_EXACT);
    EXPECT_EQ(hash_table.used_bytes, 48u);
    EXPECT_EQ(hash_fill_permill(), 1000u);
    HashEntry* bucket = hash_table.buckets[0];

    // The same position overwrites its entry, even with a shallower result.
    hash_table.store(0, 103, 33, SOME_MOVE, 1, BOUND_LOWER);
    EXPECT_EQ(bucket[2].key, 103u);
    EXPECT_EQ(bucket[2].depth, 1);
    EXPECT_EQ(bucket[2].score, 33);
    EXPECT_EQ(bucket[2].flags & BOUND_MASK, BOUND_LOWER);

    // A fifth position takes the first of entries 1-3 that is shallower...
    hash_table.store(0, 105, 5, SOME_MOVE, 4, BOUND_EXACT);  // depths now 5, 3, 1, 2
    EXPECT_EQ(bucket[1].key, 105u);
    // ...and entry 0 when none of them is.
    hash_table.store(0, 106, 6, SOME_MOVE, 1, BOUND_EXACT);  // depths 5, 4, 1, 2
    EXPECT_EQ(bucket[0].key, 106u);
    EXPECT_EQ(bucket[2].key, 103u);
    EXPECT_EQ(bucket[3].key, 104u);
    EXPECT_EQ(hash_table.used_bytes, 48u);  // no empty entry was filled

    hash_table.clear();
    EXPECT_EQ(hash_table.used_bytes, 0u);
    EXPECT_EQ(hash_fill_permill(), 0u);
}

// tt_store at one ply, tt_probe at another: the stored score is the negated
// node score, mate scores corrected by the plies between.
TEST_F(TableTest, MateAdjustments) {
    const struct {
        const char* name;
        int store_ply;
        bool cutoff;
        int16_t value;  // best, or beta on a cutoff
        int probe_ply;
        int16_t probe_beta;
        int16_t expected;
    } cases[] = {
        {"exact mate at ply 10, read at ply 5", 3, false, 32000 - 10, 5, 32760, 32000 - 12},
        {"exact mated score read two plies deeper", 3, false, 10 - 32000, 5, 32760, 12 - 32000},
        {"lower bound beyond the threshold, one nearer zero", 3, true, 32000 - 10, 3, 0,
         32000 - 11},
        {"negative lower bound, one nearer zero", 3, true, 10 - 32000, 3, -31995, 11 - 32000},
        {"ordinary score unchanged", 3, false, 150, 7, 32760, 150},
        {"window bound never adjusted", 3, true, 32760, 5, 32760, 32760},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hash_table.clear();
        ply = c.store_ply;
        pv_table[ply].moves[0] = SOME_MOVE;
        if (c.cutoff)
            tt_store(4, -100, -100, c.value, 1, true, SOME_MOVE);
        else
            tt_store(4, -32760, c.value, 32760, 3, false, SOME_MOVE);
        ply = c.probe_ply;
        int16_t alpha = -32760;
        HashEntry e{};
        bool offered = false;
        ASSERT_TRUE(tt_probe(4, &alpha, c.probe_beta, &e, &offered));
        EXPECT_EQ(-alpha, c.expected);
        EXPECT_EQ(pv_table[ply].length, 0);
    }
}

TEST_F(TableTest, BoundsSettleWithTheirStoredValue) {
    ply = 2;
    HashEntry e{};
    bool offered = false;

    // An upper bound of 50 settles a node whose alpha is at or above 50, with 50.
    tt_store(4, 50, 50, 200, 2, false, SOME_MOVE);
    int16_t alpha = 100;
    ASSERT_TRUE(tt_probe(4, &alpha, 300, &e, &offered));
    EXPECT_EQ(-alpha, 50);
    alpha = 20;
    EXPECT_FALSE(tt_probe(4, &alpha, 300, &e, &offered));
    EXPECT_TRUE(offered);
    EXPECT_EQ(alpha, 20);

    // A lower bound of 200 settles a node whose beta is at or below 200, with 200.
    hash_table.clear();
    tt_store(4, 50, 50, 200, 2, true, SOME_MOVE);
    alpha = 0;
    ASSERT_TRUE(tt_probe(4, &alpha, 150, &e, &offered));
    EXPECT_EQ(-alpha, 200);
    alpha = 0;
    offered = false;
    EXPECT_FALSE(tt_probe(4, &alpha, 250, &e, &offered));
    EXPECT_TRUE(offered);
    EXPECT_TRUE(same_move(e.move, SOME_MOVE));
    EXPECT_EQ(hash_value_cuts, 2u);
    EXPECT_EQ(hash_move_tries, 2u);
    EXPECT_EQ(hash_probes, 4u);
}

TEST_F(TableTest, ShallowEntryOffersItsMoveOnly) {
    ply = 1;
    pv_table[ply].moves[0] = SOME_MOVE;  // an exact score stores the pv move
    tt_store(3, -32760, 120, 32760, 5, false, SOME_MOVE);
    pv_table[ply].length = 7;
    int16_t alpha = -32760;
    HashEntry e{};
    bool offered = false;
    EXPECT_FALSE(tt_probe(5, &alpha, 32760, &e, &offered));
    EXPECT_TRUE(offered);
    EXPECT_TRUE(same_move(e.move, SOME_MOVE));
    EXPECT_EQ(alpha, -32760);
    EXPECT_EQ(pv_table[ply].length, 7);
    EXPECT_EQ(hash_move_tries, 1u);
    EXPECT_EQ(hash_value_cuts, 0u);
}

TEST_F(TableTest, StopFlagBlocksProbeAndStore) {
    ply = 1;
    tt_store(6, -32760, 120, 32760, 5, false, SOME_MOVE);
    stop_requested = true;
    int16_t alpha = -32760;
    HashEntry e{};
    bool offered = false;
    EXPECT_FALSE(tt_probe(4, &alpha, 32760, &e, &offered));
    EXPECT_FALSE(offered);
    EXPECT_EQ(hash_probes, 0u);
    EXPECT_EQ(hash_move_tries, 0u);

    // Nothing a stopped search finds reaches the table.
    const uint64_t used = hash_table.used_bytes;
    hash_key ^= 0x9e3779b97f4a7c15ull;
    tt_store(6, -32760, 1 - 32000, 32760, 5, false, SOME_MOVE);
    EXPECT_EQ(hash_table.used_bytes, used);
    stop_requested = false;
    EXPECT_FALSE(tt_probe(1, &alpha, 32760, &e, &offered));
    EXPECT_EQ(hash_probes, 0u);
}

}  // namespace
