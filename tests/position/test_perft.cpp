// Perft counts, and a checked walk of the same tree over the whole perft
// suite that verifies the position after every make and unmake.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/consistency.h"
#include "position/move_helpers.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "test_support.h"

using move_helpers::move_text;

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* KIWIPETE =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

uint64_t count(int depth) {
    nodes = 0;
    perft(depth);
    return nodes;
}

}  // namespace

TEST(Perft, CountsFromTheStartPosition) {
    // Both ways of setting the start position up give the same tree.
    setup_start_position();
    EXPECT_EQ(count(1), 20u);
    EXPECT_EQ(count(2), 400u);
    EXPECT_EQ(count(3), 8902u);
    ASSERT_TRUE(setup_fen(START_FEN));
    EXPECT_EQ(count(1), 20u);
    EXPECT_EQ(count(2), 400u);
    EXPECT_EQ(count(3), 8902u);
}

TEST(Perft, NoDepthCountsNothing) {
    ASSERT_TRUE(setup_fen(KIWIPETE));
    const uint64_t key = hash_key;
    for (int depth : {0, -1, -100}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(count(depth), 0u);
        EXPECT_EQ(hash_key, key);
        EXPECT_EQ(ply, 0);
    }
}

TEST(Perft, NoLegalMoveGivesZero) {
    const char* fens[] = {
        // Fool's mate: White is mated.
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
        // Black is stalemated, and has pseudo-legal king moves.
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
        // Stalemate with a pinned man: the g-pawn's push would expose the king.
        "8/8/8/8/4b1n1/8/5kP1/7K w - - 0 1",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        ASSERT_TRUE(setup_fen(fen));
        for (int depth = 1; depth <= 3; ++depth) EXPECT_EQ(count(depth), 0u) << depth;
    }
}

TEST(Perft, CallsAddUp) {
    setup_start_position();
    nodes = 0;
    perft(1);
    perft(2);
    EXPECT_EQ(nodes, 420u);
}

TEST(Perft, RestoresTheScoreHalvesAndThePosition) {
    ASSERT_TRUE(setup_fen(KIWIPETE));
    const int16_t mg = mg_score, eg = eg_score;
    const uint64_t key = hash_key;
    // Stale halves in the root's record: perft must save the current ones
    // before its first make, or the unmakes bring the stale ones back.
    ply_record(0).saved_mg = int16_t(mg + 1234);
    ply_record(0).saved_eg = int16_t(eg - 777);
    EXPECT_EQ(count(3), 97862u);
    EXPECT_EQ(mg_score, mg);
    EXPECT_EQ(eg_score, eg);
    EXPECT_EQ(hash_key, key);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(position_inconsistency(true), "");
}

TEST(Perft, DeepestAllowedCallFromTheLastPly) {
    // A call at ply 98 with depth 1 makes moves up to ply 99 and no further.
    setup_start_position();
    ply = MAX_PLY - 2;
    ply_record(ply) = ply_record(0);
    EXPECT_EQ(count(1), 20u);
    // At ply 99 only depth 0 fits, and it makes no move.
    ply = MAX_PLY - 1;
    ply_record(ply) = ply_record(0);
    EXPECT_EQ(count(0), 0u);
    ply = 0;
    EXPECT_EQ(position_inconsistency(false), "");
}

namespace {

struct SuiteLine {
    std::string fen;
    std::vector<uint64_t> counts;  // counts[d - 1] for depth d
};

std::vector<SuiteLine> read_suite(const std::string& name) {
    std::vector<SuiteLine> out;
    std::ifstream in(test_data_path(name));
    std::string line;
    while (std::getline(in, line)) {
        size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        SuiteLine s;
        s.fen = line.substr(0, semi);
        while (!s.fen.empty() && s.fen.back() == ' ') s.fen.pop_back();
        std::istringstream fields(line.substr(semi));
        std::string field;
        while (std::getline(fields, field, ';')) {
            int depth;
            unsigned long long n;
            if (std::sscanf(field.c_str(), " D%d %llu", &depth, &n) == 2 &&
                depth == int(s.counts.size()) + 1)
                s.counts.push_back(n);
        }
        out.push_back(s);
    }
    return out;
}

// The perft tree walked with every check the timed perft leaves out: after
// each legal make (and the score update that the search would do) and after
// each unmake the whole position must agree with a recomputation from the
// board; after an illegal make is taken back, too. Stops at the first fault.
struct CheckedWalk {
    uint64_t leaves = 0;
    std::string fault;

    void walk(int depth) {
        const bool in_check = square_attacked(king_square(side_to_move), side_to_move ^ 1);
        current_record().saved_mg = mg_score;
        current_record().saved_eg = eg_score;
        Move list[MAX_MOVES];
        const int n = generate_moves(list, GEN_NO_ORDER, nullptr);
        for (int i = 0; i < n && fault.empty(); ++i) {
            const std::string text = move_text(list[i]);
            make_move(list[i]);
            const bool legal = move_was_legal(list[i], in_check);
            if (legal) {
                update_eval_for_move(list[i]);
                note("after", text, position_inconsistency(true));
                if (fault.empty()) {
                    if (depth > 1)
                        walk(depth - 1);
                    else
                        ++leaves;
                }
            }
            unmake_move(list[i]);
            note("after taking back", text, position_inconsistency(legal));
        }
    }

    void note(const char* when, const std::string& text, const std::string& problem) {
        if (fault.empty() && !problem.empty())
            fault =
                std::string(when) + " " + text + " at ply " + std::to_string(ply) + ": " + problem;
    }
};

// Every line at depth 3: under a million leaves over both files, a few
// seconds even in a sanitizer build.
constexpr int CHECKED_DEPTH = 3;

void walk_suite(const std::string& name) {
    const std::vector<SuiteLine> lines = read_suite(name);
    ASSERT_FALSE(lines.empty()) << name;
    for (const SuiteLine& s : lines) {
        SCOPED_TRACE(s.fen);
        ASSERT_TRUE(setup_fen(s.fen));
        ASSERT_GE(s.counts.size(), size_t(CHECKED_DEPTH));
        const int depth = CHECKED_DEPTH;
        CheckedWalk w;
        w.walk(depth);
        ASSERT_EQ(w.fault, "");
        EXPECT_EQ(w.leaves, s.counts[depth - 1]) << "depth " << depth;
        EXPECT_EQ(ply, 0);
    }
}

}  // namespace

TEST(PerftChecked, SuitePositionsStayConsistent) { walk_suite("perftsuite.epd"); }

TEST(PerftChecked, WellKnownPositionsStayConsistent) { walk_suite("cpw_perft_positions.epd"); }

TEST(Perft, SuiteCountsToDepthThree) {
    // The timed perft on every line of both files, as far as it is cheap here;
    // the perft_suite tool runs the deeper counts.
    for (const char* name : {"perftsuite.epd", "cpw_perft_positions.epd"}) {
        for (const SuiteLine& s : read_suite(name)) {
            SCOPED_TRACE(s.fen);
            ASSERT_TRUE(setup_fen(s.fen));
            for (size_t d = 1; d <= s.counts.size() && d <= 3; ++d)
                EXPECT_EQ(count(int(d)), s.counts[d - 1]) << "depth " << d;
        }
    }
}
