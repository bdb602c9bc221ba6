#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "position/consistency.h"
#include "position/move_helpers.h"
#include "position/zobrist.h"
#include "search/quiesce.h"
#include "search_helpers.h"
#include "test_support.h"

namespace {

using namespace search_helpers;
using move_helpers::find_move;

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setup_start_position();
        hash_table.clear();
        prepare_test_search();
    }
    void TearDown() override {
        clear_search_flags();
        max_nodes = 0;
        ply = 0;
    }

    // A position set up with the search tables reset and the table emptied.
    static void position(const char* fen) {
        ASSERT_TRUE(setup_fen(fen)) << fen;
        hash_table.clear();
        prepare_test_search();
    }

    static bool stored(uint64_t key, HashEntry* e) {
        return hash_table.probe(uint32_t(key), uint32_t(key >> 32), e) > 0;
    }
};

TEST_F(SearchTest, MatesAndStalemates) {
    const struct {
        const char* name;
        const char* fen;
        int depth;
        int16_t score;
        const char* best;  // nullptr: no legal move; "": several moves mate
    } cases[] = {
        {"mate in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, 32000 - 1, "a1a8"},
        {"mate in one for Black", "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 2, 32000 - 1, "a8a1"},
        {"mate in two", "1k6/8/2K5/8/8/8/8/7R w - - 0 1", 4, 32000 - 3, ""},
        {"mate in two, searched deeper", "1k6/8/2K5/8/8/8/8/7R w - - 0 1", 5, 32000 - 3, ""},
        {"mated on the board", "6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 0 1", 3, -32000, nullptr},
        {"stalemate on the board", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.fen);
        std::string best_text;
        if (c.best) best_text = c.best;
        const RootResult r = search_root(c.depth);
        EXPECT_EQ(r.score, c.score);
        if (c.best) {
            if (!best_text.empty()) {
                EXPECT_EQ(move_helpers::move_text(r.best), best_text);
            }
            EXPECT_GT(r.legal, 0u);
        } else {
            EXPECT_EQ(r.legal, 0u);
        }
    }
}

// A node without a legal move: mated in check (counted from its ply),
// stalemate otherwise, with an empty principal-variation row.
TEST_F(SearchTest, NodeWithoutLegalMoves) {
    position("6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 0 1");
    pv_table[0].length = 3;
    EXPECT_EQ(search(2, -100, 100, 0), -32000);
    EXPECT_EQ(pv_table[0].length, 0);
    position("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    pv_table[0].length = 3;
    EXPECT_EQ(search(2, -100, 100, 0), 0);
    EXPECT_EQ(pv_table[0].length, 0);
}

TEST_F(SearchTest, FiftyMoveDraw) {
    // Queen against king: any move makes the 101st reversible half-move.
    position("7k/8/8/8/8/8/8/KQ6 w - - 100 80");
    EXPECT_EQ(search_root(3).score, 0);
    position("7k/8/8/8/8/8/8/KQ6 w - - 0 80");
    EXPECT_GT(search_root(3).score, 500);

    position("7k/8/8/8/8/8/8/KQ6 w - - 101 80");
    pv_table[0].length = 2;
    EXPECT_EQ(search(3, -100, 100, 0), 0);
    EXPECT_EQ(pv_table[0].length, 0);
    EXPECT_EQ(nodes, 0u);
}

TEST_F(SearchTest, RepetitionDraw) {
    position("7k/8/8/8/8/8/8/KQ4N1 w - - 0 1");
    const char* shuffle[] = {"g1f3", "h8g8", "f3g1", "g8h8"};
    std::vector<Move> made;
    for (const char* text : shuffle) {
        const Move m = find_move(text);
        ASSERT_NE(m.flags, NO_MOVE_FLAGS) << text;
        current_record().saved_mg = mg_score;
        current_record().saved_eg = eg_score;
        make_move(m);
        update_eval_for_move(m);
        made.push_back(m);
        if (made.size() == 2) {
            EXPECT_GT(search(2, -32760, 32760, 0), 500);
        }
    }
    // Back in the position of ply 0, with the same side to move.
    pv_table[4].length = 2;
    EXPECT_EQ(search(3, -32760, 32760, 0), 0);
    EXPECT_EQ(pv_table[4].length, 0);
    for (auto it = made.rbegin(); it != made.rend(); ++it) unmake_move(*it);
    EXPECT_TRUE(position_is_consistent(true));
}

TEST_F(SearchTest, MateDistanceBoundsAndTheLastPly) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(search(3, 32000, 32001, 0), 32000);
    EXPECT_EQ(search(3, -32010, -32000, 0), -32000);
    EXPECT_EQ(nodes, 0u);

    // A node at ply 99 returns 0 at once and counts nothing.
    ply_record(99) = ply_record(0);
    ply = 99;
    pv_table[99].length = 1;
    EXPECT_EQ(search(4, -100, 100, 0), 0);
    EXPECT_EQ(pv_table[99].length, 0);
    EXPECT_EQ(quiesce(-100, 100), 0);
    EXPECT_EQ(nodes, 0u);
    EXPECT_EQ(q_nodes, 0u);
    ply = 0;
}

// A node entered at depth 0 in check is searched to depth 1 (2 when its
// caller reduced it), not handed to the quiescence search.
TEST_F(SearchTest, CheckExtendsTheHorizon) {
    for (int reduced : {0, 1}) {
        SCOPED_TRACE(reduced);
        position("4r2k/8/8/8/R1B5/8/3P1PPP/4K1NR w K - 0 1");
        search(0, -50, 50, reduced);
        HashEntry e{};
        ASSERT_TRUE(stored(hash_key, &e));
        EXPECT_EQ(e.depth, 1 + reduced);
    }
}

int16_t side_view(int16_t half) { return side_to_move == WHITE ? half : int16_t(-half); }

TEST_F(SearchTest, StaticFutilityConditions) {
    for (const char* fen :
         {"4k3/8/8/8/8/8/PPPP4/QR2K3 w - - 0 1", "qr2k3/pppp4/8/8/8/8/8/4K3 b - - 0 1"}) {
        SCOPED_TRACE(fen);
        position(fen);
        const int mg = side_view(mg_score);
        const int eg = side_view(eg_score);
        ASSERT_GT(std::abs(mg - eg), 4);
        const int low = std::min(mg, eg);
        const int mid = (mg + eg) / 2;

        EXPECT_TRUE(static_futility(1, int16_t(low - 551)));
        EXPECT_FALSE(static_futility(1, int16_t(low - 550)));
        EXPECT_TRUE(static_futility(0, int16_t(low - 351)));
        EXPECT_FALSE(static_futility(0, int16_t(low - 350)));
        EXPECT_FALSE(static_futility(1, int16_t(mid - 550)));  // only one half above
        EXPECT_EQ(futility_probes, 5u);
        EXPECT_EQ(futility_hits, 2u);

        // Not in answer to a null move.
        current_record().saved_mg = mg_score;
        current_record().saved_eg = eg_score;
        const uint8_t to = current_record().to;
        make_null_move();
        EXPECT_FALSE(static_futility(1, -5000));
        unmake_null_move();
        current_record().to = to;
        EXPECT_EQ(futility_probes, 5u);
    }

    // Not after a capture: the knight has just taken the queen.
    position("4k3/8/8/8/8/1n6/PPP5/QR2K3 b - - 0 1");
    const Move take = find_move("b3a1");
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(take);
    update_eval_for_move(take);
    EXPECT_FALSE(static_futility(1, -5000));
    EXPECT_EQ(futility_probes, 0u);
    unmake_move(take);

    // The search does not try it with beta above 31899 or in check.
    position("4k3/8/8/8/8/8/PPPP4/QR2K3 w - - 0 1");
    // (A node that static futility settles counts no node.)
    EXPECT_EQ(search(1, -5001, -5000, 0), -5000);
    EXPECT_EQ(nodes, 0u);
    EXPECT_EQ(futility_hits, 1u);
    search(1, 31899, 31900, 0);
    EXPECT_GT(nodes, 0u);
}

TEST_F(SearchTest, NullMoveConditions) {
    const char* queens = "qr2k3/pppp4/8/8/8/8/PPPP4/QR2K3 w - - 37 40";
    const struct {
        const char* name;
        const char* fen;
        int depth;
        bool probed;
    } refused[] = {
        {"in check", "4r1k1/8/8/8/8/8/PPPP4/QR2K3 w - - 0 1", 5, false},
        {"depth 2", queens, 2, false},
        {"only a minor piece", "4k3/pppp4/8/8/8/8/PPPP4/1N2K3 w - - 0 1", 5, false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        position(c.fen);
        EXPECT_FALSE(null_move_search(c.depth, -2000, side_in_check(), 0));
        EXPECT_EQ(null_probes, c.probed ? 1u : 0u);
    }

    // A rook is enough; a null move that still fails high cuts.
    position("4k3/pppp4/8/8/8/8/PPPP4/1R2K3 w - - 0 1");
    EXPECT_TRUE(null_move_search(5, -2000, false, 0));
    EXPECT_EQ(null_probes, 1u);
    EXPECT_EQ(null_cuts, 1u);

    // Never right below another null move.
    position(queens);
    const uint8_t to = current_record().to;
    make_null_move();
    EXPECT_FALSE(null_move_search(5, -2000, false, 0));
    EXPECT_EQ(null_probes, 1u);
    EXPECT_EQ(null_cuts, 0u);
    unmake_null_move();
    current_record().to = to;
    EXPECT_TRUE(position_is_consistent(true));
}

// The reduction shows in the depth that the null-move reply stores.
TEST_F(SearchTest, NullMoveReduction) {
    const struct {
        int depth;
        int reduced;
        int reply_depth;  // 0: handed to the quiescence search, nothing stored
    } cases[] = {
        {7, 0, 3}, {6, 0, 3}, {4, 0, 1}, {3, 0, 0}, {3, 1, 1}, {4, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + "/" + std::to_string(c.reduced));
        position("qr2k3/pppp4/8/8/8/8/PPPP4/QR2K3 w - - 37 40");
        const uint64_t reply_key = ~hash_key;
        null_move_search(c.depth, 0, false, c.reduced);
        HashEntry e{};
        if (c.reply_depth == 0) {
            EXPECT_FALSE(stored(reply_key, &e));
        } else {
            ASSERT_TRUE(stored(reply_key, &e));
            EXPECT_EQ(e.depth, c.reply_depth);
        }
    }
}

// With an en-passant file the null move's key is computed afresh, and
// everything the null move touched is put back.
TEST_F(SearchTest, NullMoveWithEnPassantRestoresThePosition) {
    position("qr2k3/8/8/8/3pP3/8/8/QR2K3 b - e3 0 1");
    halfmove_clock = 9;  // as if the clock had not been reset, to see it restored
    ASSERT_EQ(current_record().ep_file, 5);
    const PositionSnapshot before = PositionSnapshot::take();
    const uint8_t to = current_record().to;

    // The key of the reply position: White to move, no en-passant file.
    side_to_move ^= 1;
    const uint8_t ep = current_record().ep_file;
    current_record().ep_file = 0;
    const uint64_t reply_key = compute_hash_key();
    current_record().ep_file = ep;
    side_to_move ^= 1;

    null_move_search(6, 0, false, 0);
    const PositionSnapshot after = PositionSnapshot::take();
    EXPECT_EQ(after.key, before.key);
    EXPECT_EQ(after.ep_file, before.ep_file);
    EXPECT_EQ(after.clock, 9);
    EXPECT_EQ(current_record().to, to);
    EXPECT_TRUE(position_is_consistent(true));
    HashEntry e{};
    ASSERT_TRUE(stored(reply_key, &e));
    EXPECT_EQ(e.depth, 3);
}

// The order in which the node will pick its legal moves (the picker rates the
// list once, when it generates it).
std::vector<Move> legal_in_picking_order() {
    Move list[MAX_MOVES];
    unsigned count = UNGENERATED_COUNT;
    bool have_hash_move = false;
    const HashEntry none{};
    const bool in_check = side_in_check();
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    std::vector<Move> legal;
    for (unsigned i = 0;; ++i) {
        const Move m =
            pick_next_move(list, i, &count, &have_hash_move, none, side_to_move, PICK_ALL_MOVES);
        if (i >= count) break;
        make_move(m);
        if (move_was_legal(m, in_check)) legal.push_back(m);
        unmake_move(m);
    }
    return legal;
}

// Searches the node with a null window that every move fails low on and
// reads from the table how deep each reply was searched: an unreduced reply
// at depth 2 stores depth 2, a reduced one stores depth 1 or nothing (its
// static futility may cut it), a reply in check gets its reduction back.
void expect_reductions(const char* fen, int node_depth, bool node_in_check) {
    const int reply_depth = node_depth + (node_in_check ? 1 : 0) - 1;
    ASSERT_EQ(reply_depth, 2);
    const std::vector<Move> legal = legal_in_picking_order();
    ASSERT_GT(legal.size(), 4u) << fen;
    search(node_depth, 3000, 3001, 0);

    int reduced_count = 0;
    for (size_t i = 0; i < legal.size(); ++i) {
        const Move m = legal[i];
        const std::string text = move_helpers::move_text(m);
        current_record().saved_mg = mg_score;
        current_record().saved_eg = eg_score;
        make_move(m);
        const bool passed =
            type_of(board[m.to]) == PAWN && pawn_is_passed(file_of(m.to), side_to_move ^ 1);
        const bool reply_in_check = side_in_check();
        const uint64_t key = hash_key;
        unmake_move(m);

        const bool reducible = i >= 4 && m.flags == 0 && !node_in_check && !passed;
        HashEntry e{};
        const bool found = hash_table.probe(uint32_t(key), uint32_t(key >> 32), &e) > 0;
        if (reply_in_check) {
            ASSERT_TRUE(found) << text;
            EXPECT_EQ(e.depth, 3) << text;
        } else if (reducible) {
            ++reduced_count;
            EXPECT_TRUE(!found || e.depth == 1) << text << " searched to " << int(e.depth);
        } else {
            ASSERT_TRUE(found) << text;
            EXPECT_EQ(e.depth, 2) << text << " (move " << i << ")";
        }
    }
    if (!node_in_check) {
        EXPECT_GT(reduced_count, 3);
    }
}

// Late quiet moves are reduced; the first four legal moves, captures,
// promotions, castling, passed-pawn moves and moves out of check never are.
TEST_F(SearchTest, LateMoveReductions) {
    const char* fen = "1r2k3/P4ppp/8/3p4/8/8/1P3PPP/R3K2R w KQ - 0 1";
    position(fen);
    expect_reductions(fen, 3, false);

    const char* in_check = "4r2k/8/8/8/R1B5/8/3P1PPP/4K1NR w K - 0 1";
    position(in_check);
    expect_reductions(in_check, 2, true);
}

TEST_F(SearchTest, HashMoveCutIsCounted) {
    position("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const Move take = find_move("e4d5");
    hash_table.store(uint32_t(hash_key), uint32_t(hash_key >> 32), 0, take, 0, BOUND_UPPER);
    EXPECT_EQ(search(1, 99, 100, 0), 100);
    EXPECT_EQ(hash_move_tries, 1u);
    EXPECT_EQ(hash_move_cuts, 1u);
    EXPECT_EQ(cuts, 1u);
}

// A stop that ends a node right after its check: the child in check reads as
// mated, and none of it may reach the table, or the next search would take
// the mate for real.
TEST_F(SearchTest, StoppedSearchStoresNothing) {
    position("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    const uint64_t root_key = hash_key;
    const Move check = find_move("a1a8");
    hash_table.store(uint32_t(root_key), uint32_t(root_key >> 32), 0, check, 1, BOUND_UPPER);
    const uint64_t used = hash_table.used_bytes;

    max_nodes = 1;  // stops at the first node check, at node 511
    nodes = 509;
    search(2, -32760, 32760, 0);
    ASSERT_TRUE(stop_requested.load());
    EXPECT_EQ(hash_table.used_bytes, used);
    HashEntry e{};
    ASSERT_TRUE(stored(root_key, &e));
    EXPECT_EQ(e.depth, 1);
    EXPECT_EQ(e.flags & BOUND_MASK, BOUND_UPPER);

    prepare_test_search();
    const int16_t v = search(2, -32760, 32760, 0);
    EXPECT_LT(v, MATE_THRESHOLD);
    EXPECT_GT(v, 300);
}

// A capture by a pinned knight is refuted by the capture of the king, even
// where the delta test would skip a capture that gains so little: the king
// capture is never skipped.
TEST_F(SearchTest, QuiescenceNeverSkipsTheKingCapture) {
    position("4r1k1/8/8/8/3q4/Q7/4N3/1R2K2R w - - 0 1");
    ASSERT_GT(phase_weight_sum[WHITE] + phase_weight_sum[BLACK], DELTA_MIN_PHASE);
    const int16_t stand_pat = int16_t(-evaluate());
    const int16_t alpha = int16_t(stand_pat + 1);
    const int16_t beta = int16_t(stand_pat + 2);

    // In the reply the delta test would skip the king capture: Black's
    // material view is far below its alpha.
    const Move pinned = find_move("e2d4");
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(pinned);
    update_eval_for_move(pinned);
    ASSERT_LT(side_view(mg_score), -beta - DELTA_MARGIN);
    EXPECT_EQ(quiesce(int16_t(-beta), int16_t(-alpha)), MATE_SCORE);
    EXPECT_EQ(q_cuts, 0u);
    unmake_move(pinned);

    // So the illegal capture fails low instead of cutting off.
    prepare_test_search();
    EXPECT_EQ(quiesce(alpha, beta), alpha);
    EXPECT_EQ(pv_table[0].length, 0);
    EXPECT_EQ(q_cuts, 0u);
    for (uint64_t c : q_cuts_at) EXPECT_EQ(c, 0u);
}

TEST_F(SearchTest, QuiescenceStandPat) {
    // No captures: the static score, clamped to the window.
    position("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const int16_t s = int16_t(-evaluate());
    EXPECT_EQ(quiesce(int16_t(s - 10), int16_t(s + 10)), s);
    EXPECT_EQ(quiesce(int16_t(s + 10), int16_t(s + 20)), s + 10);
    EXPECT_EQ(quiesce(int16_t(s - 20), int16_t(s - 10)), s - 10);
    EXPECT_EQ(q_nodes, 3u);

    // A stand pat at beta returns beta before any capture is tried.
    position("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const int16_t t = int16_t(-evaluate());
    EXPECT_EQ(quiesce(int16_t(t - 20), t), t);
    EXPECT_EQ(q_nodes, 1u);
}

// The delta test applies only with more than 24 phase weights on the board.
TEST_F(SearchTest, QuiescenceDeltaTestNeedsMaterial) {
    const struct {
        const char* fen;
        uint64_t q_nodes;
    } cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 2},        // the pawn capture is tried
        {"1q2k2r/8/8/3p4/4P3/8/8/R1Q1K3 w - - 0 1", 1},  // and skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        position(c.fen);
        quiesce(2000, 2100);
        EXPECT_EQ(q_nodes, c.q_nodes);
    }
}

void expect_same_position(const PositionSnapshot& a, const PositionSnapshot& b) {
    EXPECT_EQ(std::memcmp(a.board_copy, b.board_copy, sizeof(a.board_copy)), 0) << "board";
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(std::memcmp(&a.lists[c], &b.lists[c], sizeof(PieceList)), 0) << "list " << c;
        EXPECT_EQ(a.kings[c].slot, b.kings[c].slot);
        EXPECT_EQ(a.kings[c].list, b.kings[c].list);
        EXPECT_EQ(a.counts[c], b.counts[c]);
        EXPECT_EQ(a.weights[c], b.weights[c]);
    }
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.at_ply, b.at_ply);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(std::memcmp(a.rear, b.rear, sizeof(a.rear)), 0) << "pawn_rear";
    EXPECT_EQ(std::memcmp(a.front, b.front, sizeof(a.front)), 0) << "pawn_front";
    EXPECT_EQ(a.mg, b.mg);
    EXPECT_EQ(a.eg, b.eg);
    EXPECT_EQ(a.castling, b.castling);
    EXPECT_EQ(a.ep_file, b.ep_file);
}

// In the sanitizer trees every node of these searches also checks the
// whole position on entry.
TEST_F(SearchTest, SearchLeavesThePositionAsItFoundIt) {
    const char* fens[] = {
        // castling both ways and en passant on a3
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
        // promotions and captures onto the last ranks
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        // in check
        "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        position(fen);
        const PositionSnapshot before = PositionSnapshot::take();
        search_root(4);
        EXPECT_GT(nodes, 100u);
        expect_same_position(before, PositionSnapshot::take());
        EXPECT_EQ(position_inconsistency(true), "");
    }
}

TEST_F(SearchTest, FixedDepthSearchIsDeterministic) {
    const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    position(kiwipete);
    const RootResult first = search_root(4);
    const uint64_t first_nodes = nodes;
    position(kiwipete);
    const RootResult second = search_root(4);
    EXPECT_EQ(nodes, first_nodes);
    EXPECT_EQ(second.score, first.score);
    EXPECT_TRUE(same_move(second.best, first.best));
}

#ifdef OBRIN_CHECK_POSITION
// The per-node check of the sanitizer trees names the broken field.
TEST_F(SearchTest, NodeCheckCatchesABrokenPosition) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    hash_key ^= 1;
    EXPECT_DEATH(search(2, -100, 100, 0), "search: inconsistent position: hash_key");
    EXPECT_DEATH(quiesce(-100, 100), "quiesce: inconsistent position: hash_key");
    hash_key ^= 1;
}
#endif

}  // namespace
