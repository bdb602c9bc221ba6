// Making and taking back moves: every incremental field after the make, the
// score halves after the update, and exact restoration after the unmake.
#include <gtest/gtest.h>

#include "eval/material.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/pawn_files.h"
#include "test_support.h"

namespace {

// Everything that an unmake must restore.
struct Snapshot {
    // Must have the same size as the global board, because take() copies sizeof(board) bytes into
    // it.
    uint8_t board_copy[137];
    PieceList lists[2];
    KingRef kings[2];
    int32_t counts[2], weights[2];
    uint16_t clock;
    uint64_t key;
    // Copies of pawn_rear and pawn_front, indexed by file and colour. The e-file is index 5 and
    // the d-file index 4, and row 9 holds sentinels.
    int32_t rear[10][2], front[10][2];
    // ply is kept so that an unmake that fails to step the ply back shows up as a "ply"
    // difference.
    int32_t side, depth;
    int16_t mg, eg;

    // Raw copy of every global that make_move changes and unmake_move must put back. key_history
    // and the ply records are not in it, so the test checks them on their own.
    static Snapshot take() {
        Snapshot s;
        std::memcpy(s.board_copy, board, sizeof(board));
        std::memcpy(s.lists, piece_list, sizeof(piece_list));
        std::memcpy(s.kings, king_ref, sizeof(king_ref));
        std::memcpy(s.counts, piece_count, sizeof(piece_count));
        std::memcpy(s.weights, phase_weight_sum, sizeof(phase_weight_sum));
        s.clock = halfmove_clock;
        s.key = hash_key;
        std::memcpy(s.rear, pawn_rear, sizeof(pawn_rear));
        std::memcpy(s.front, pawn_front, sizeof(pawn_front));
        s.side = side_to_move;
        s.depth = ply;
        s.mg = mg_score;
        s.eg = eg_score;
        return s;
    }
};

// Compares one global at a time, so a failure names the global that was not restored, not just
// "something differs".
void expect_restored(const Snapshot& a) {
    Snapshot b = Snapshot::take();
    EXPECT_EQ(0, std::memcmp(a.board_copy, b.board_copy, sizeof(a.board_copy))) << "board";
    EXPECT_EQ(0, std::memcmp(&a.lists[WHITE], &b.lists[WHITE], sizeof(PieceList))) << "white list";
    EXPECT_EQ(0, std::memcmp(&a.lists[BLACK], &b.lists[BLACK], sizeof(PieceList))) << "black list";
    EXPECT_EQ(0, std::memcmp(a.kings, b.kings, sizeof(a.kings))) << "king_ref";
    EXPECT_EQ(0, std::memcmp(a.counts, b.counts, sizeof(a.counts))) << "piece_count";
    EXPECT_EQ(0, std::memcmp(a.weights, b.weights, sizeof(a.weights))) << "phase_weight_sum";
    EXPECT_EQ(a.clock, b.clock) << "halfmove_clock";
    EXPECT_EQ(a.key, b.key) << "hash_key";
    EXPECT_EQ(0, std::memcmp(a.rear, b.rear, sizeof(a.rear))) << "pawn_rear";
    EXPECT_EQ(0, std::memcmp(a.front, b.front, sizeof(a.front))) << "pawn_front";
    EXPECT_EQ(a.side, b.side) << "side_to_move";
    EXPECT_EQ(a.depth, b.depth) << "ply";
    EXPECT_EQ(a.mg, b.mg) << "mg_score";
    EXPECT_EQ(a.eg, b.eg) << "eg_score";
}

// One make/update/unmake check. rights_after is the castling mask with K=1, Q=2, k=4, q=8: a1xa8
// from 15 clears Q and q, giving 5. ep_after is the en-passant file from 1 to 8, or 0 for none.
struct MoveCase {
    const char* what;
    const char* fen;  // nullptr: the new-game start position
    const char* move;
    // Handed to hand_move with the move text, so castling, promotion, capture and en passant are
    // named by the case rather than worked out.
    uint8_t flags;
    int rights_after;
    int ep_after;
    int clock_after;
    // Expected mg_score and eg_score deltas after update_eval_for_move, signed from White's side:
    // Black's O-O gives -30 where White's gives +30.
    int dmg, deg;  // change of the score halves; 9999 when not checked
};

// When dmg equals ANY, the test skips both score deltas; deg alone is never tested against it.
constexpr int ANY = 9999;

// The clock values show that losing a castling right resets the clock. h1h2 with the K right gives
// 0, without it 5 becomes 6, and a quiet queen move keeping all rights also gives 6.
const MoveCase kCases[] = {
    {"double step, no pawn beside", nullptr, "e2e4", 0, 15, 0, 0, 40, 40},
    {"double step beside enemy pawn", "4k3/8/8/8/3p4/8/4P3/4K3 w - - 3 1", "e2e4", 0, 0, 5, 0, ANY,
     ANY},
    {"black double step beside enemy pawn", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 3 1", "d7d5", 0, 0, 4, 0,
     ANY, ANY},
    {"white O-O", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 4 1", "e1g1", MOVE_CASTLE_KING,
     12, 0, 0, 30, -30},
    {"white O-O-O", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 4 1", "e1c1", MOVE_CASTLE_QUEEN,
     12, 0, 0, ANY, ANY},
    {"black O-O", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 4 1", "e8g8", MOVE_CASTLE_KING, 3,
     0, 0, -30, 30},
    {"black O-O-O", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 4 1", "e8c8", MOVE_CASTLE_QUEEN,
     3, 0, 0, ANY, ANY},
    {"promote to queen", "k7/4P3/8/8/8/8/8/4K3 w - - 7 1", "e7e8", PROMO_QUEEN, 0, 0, 0, 1045,
     1030},
    {"promote to knight", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7b8", PROMO_KNIGHT, 12, 0, 0,
     ANY, ANY},
    {"promote to rook", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7b8", PROMO_ROOK, 12, 0, 0, ANY,
     ANY},
    {"promote to bishop", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7b8", PROMO_BISHOP, 12, 0, 0,
     ANY, ANY},
    {"capture-promote on a rook's corner", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7a8",
     MOVE_CAPTURE | PROMO_QUEEN, 4, 0, 0, ANY, ANY},
    {"capture-promote to knight", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7c8",
     MOVE_CAPTURE | PROMO_KNIGHT, 12, 0, 0, ANY, ANY},
    {"capture-promote to rook", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7c8",
     MOVE_CAPTURE | PROMO_ROOK, 12, 0, 0, ANY, ANY},
    {"capture-promote to bishop", "r1n1k2r/1P6/8/8/8/8/8/3QK3 w kq - 7 1", "b7a8",
     MOVE_CAPTURE | PROMO_BISHOP, 4, 0, 0, ANY, ANY},
    {"black capture-promote on h1", "4k3/8/8/8/8/8/6p1/4K2R b K - 7 1", "g2h1",
     MOVE_CAPTURE | PROMO_QUEEN, 0, 0, 0, ANY, ANY},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT, 0,
     0, 0, 125, 140},
    {"black en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3",
     MOVE_CAPTURE | MOVE_EN_PASSANT, 0, 0, 0, -125, -140},
    {"rook takes rook on its corner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 9 1", "a1a8", MOVE_CAPTURE,
     5, 0, 0, ANY, ANY},
    {"knight takes rook on its corner", "r3k2r/8/1N6/8/8/8/8/4K3 w kq - 9 1", "b6a8", MOVE_CAPTURE,
     4, 0, 0, ANY, ANY},
    {"rook leaves h1 with the right", "4k3/8/8/8/8/8/8/4K2R w K - 5 1", "h1h2", 0, 0, 0, 0, ANY,
     ANY},
    {"rook leaves h1 without the right", "4k3/8/8/8/8/8/8/4K2R w - - 5 1", "h1h2", 0, 0, 0, 6, ANY,
     ANY},
    {"quiet queen move keeps rights", "r3k2r/8/8/8/8/8/8/R2QK2R w KQkq - 5 1", "d1d5", 0, 15, 0, 6,
     ANY, ANY},
    {"king's first move", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1", "e1f1", 0, 12, 0, 0, ANY, ANY},
    {"pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 5 1", "e4d5", MOVE_CAPTURE, 0, 0, 0, ANY,
     ANY},
    {"knight takes pawn", "4k3/8/8/3p4/8/4N3/8/4K3 w - - 5 1", "e3d5", MOVE_CAPTURE, 0, 0, 0, ANY,
     ANY},
    {"king takes a queen", "4k3/8/8/8/8/8/3q4/4K3 w - - 5 1", "e1d2", MOVE_CAPTURE, 0, 0, 0, ANY,
     ANY},
    // Pawn files with two pawns of a colour: the rear or the front pawn moves.
    {"rear pawn of a doubled file double-steps", "4k3/8/8/4P3/8/8/4P3/4K3 w - - 5 1", "e2e4", 0, 0,
     0, 0, ANY, ANY},
    {"front pawn of a doubled file steps", "4k3/8/8/8/4P3/8/4P3/4K3 w - - 5 1", "e4e5", 0, 0, 0, 0,
     ANY, ANY},
    {"black rear pawn of a doubled file steps", "4k3/4p3/8/4p3/8/8/8/4K3 b - - 5 1", "e7e6", 0, 0,
     0, 0, ANY, ANY},
    {"front pawn of a doubled file captures", "4k3/8/8/3p4/4P3/4P3/8/4K3 w - - 5 1", "e4d5",
     MOVE_CAPTURE, 0, 0, 0, ANY, ANY},
    {"promotion with a pawn behind on the file", "4k3/1P6/1P6/8/8/8/8/4K3 w - - 5 1", "b7b8",
     PROMO_QUEEN, 0, 0, 0, ANY, ANY},
};

// Holds no state of its own; each MoveCase runs as a separate test built by
// INSTANTIATE_TEST_SUITE_P.
class MakeUnmake : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MakeUnmake, IncrementalStateMatchesRecomputation) {
    const MoveCase& c = GetParam();
    if (c.fen)
        ASSERT_TRUE(setup_fen(c.fen));
    else
        setup_start_position();
    // The starting position must be fully consistent, scores included, so any later report comes
    // from make, update or unmake.
    ASSERT_EQ(position_inconsistency(true), "");
    // These stores into the record of the ply being left precede every make_move in this file.
    // expect_restored then requires the score halves after unmake to equal these values.
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    Snapshot before = Snapshot::take();

    Move m = hand_move(c.move, c.flags);
    // An empty piece list has tail 0, so slot 0 is the empty marker; a nonzero slot shows
    // hand_move found a man to move.
    ASSERT_NE(m.slot, 0);
    make_move(m);
    // Scores are skipped here because update_eval_for_move has not yet run, so mg_score and
    // eg_score still hold the old values.
    EXPECT_EQ(position_inconsistency(false), "") << "after make";
    // The incrementally updated key must equal a full recomputation from the new board, side,
    // rights and en-passant file.
    EXPECT_EQ(hash_key, compute_hash_key());
    EXPECT_EQ(current_record().castling, c.rights_after);
    EXPECT_EQ(current_record().ep_file, c.ep_after);
    EXPECT_EQ(halfmove_clock, c.clock_after);
    // With ply now 1, the history slot at KEY_HISTORY_BASE + ply must hold the key from before the
    // move.
    EXPECT_EQ(key_history[KEY_HISTORY_BASE + ply], before.key);
    EXPECT_TRUE(move_was_legal(m, false));

    update_eval_for_move(m);
    // Only now are the score halves current, so the check includes them.
    EXPECT_EQ(position_inconsistency(true), "") << "after update_eval_for_move";
    if (c.dmg != ANY) {
        EXPECT_EQ(mg_score - before.mg, c.dmg);
        EXPECT_EQ(eg_score - before.eg, c.deg);
    }

    unmake_move(m);
    // Must run before the consistency check, so a failure names the exact global the unmake left
    // wrong.
    expect_restored(before);
    EXPECT_EQ(position_inconsistency(true), "") << "after unmake";
}

// Builds test names from the case text. Every character that is not a letter or digit becomes '_',
// so "white O-O" gives "white_O_O".
INSTANTIATE_TEST_SUITE_P(Moves, MakeUnmake, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The knight keeps the pawn's slot, but that slot is moved to stand right after the queen and just
// before the king. Unmake puts it back where it was.
TEST(MakeMove, UnderPromotionStandsBeforeTheKingAndUnmakeRestoresThePawn) {
    ASSERT_TRUE(setup_fen("4k3/1P6/8/8/8/8/P7/3QK3 w - - 0 1"));
    const PieceList& list = piece_list[WHITE];
    // The pawn's slot number is read before the move, so the same number can be followed in the
    // list after it.
    uint8_t pawn = slot_on(square_of("b7"));
    uint8_t queen = slot_on(SQ_D1);
    uint8_t next_before = list.next[pawn];
    Move m = hand_move("b7b8", PROMO_KNIGHT);
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(m);
    EXPECT_EQ(list.next[queen], pawn);
    EXPECT_EQ(list.next[pawn], king_ref[WHITE].slot);
    EXPECT_EQ(board[SQ_B8], make_code(KNIGHT, WHITE));
    EXPECT_EQ(phase_weight_sum[WHITE], 12 + 1 + 4);
    unmake_move(m);
    EXPECT_EQ(list.next[pawn], next_before);
    EXPECT_EQ(board[square_of("b7")], make_code(PAWN, WHITE));
}

// Black's list holds only the king, so taking it leaves count 0 and tail 0. Unmake must rebuild
// both from the saved slot.
TEST(MakeMove, KingCaptureUnlinksTheTailAndUnmakeRelinksIt) {
    // Black's king is in check with White to move, as after an illegal move
    // in the capture search: the rook can take the king.
    ASSERT_TRUE(setup_fen("R3k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    // Built from the target square and the rook's list slot rather than from move text.
    Move take = make_move_value(SQ_E8, slot_on(SQ_A8), MOVE_CAPTURE);
    uint8_t black_king = king_ref[BLACK].slot;
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    make_move(take);
    EXPECT_EQ(piece_list[BLACK].tail(), 0);
    EXPECT_EQ(piece_list[BLACK].count, 0);
    unmake_move(take);
    EXPECT_EQ(piece_list[BLACK].tail(), black_king);
    EXPECT_EQ(piece_list[BLACK].count, 1);
    EXPECT_EQ(position_inconsistency(true), "");
}

// A null move complements the whole key, so doing it twice gives back the old key exactly; unmake
// relies on this.
TEST(NullMove, RecordsKeyAndRestoration) {
    ASSERT_TRUE(setup_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    uint64_t key = hash_key;
    int side = side_to_move;
    make_null_move();
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(current_record().ep_file, 0);
    EXPECT_EQ(current_record().castling, 15);
    EXPECT_EQ(ply_record(0).to, 0xff);
    EXPECT_EQ(hash_key, ~key);
    EXPECT_EQ(key_history[KEY_HISTORY_BASE + 1], ~key);
    // This matches only because the parent had no en-passant file; the next test covers the case
    // where it did.
    EXPECT_EQ(hash_key, compute_hash_key());  // no en-passant file at the parent
    unmake_null_move();
    EXPECT_EQ(hash_key, key);
    EXPECT_EQ(side_to_move, side);
    EXPECT_EQ(ply, 0);
}

TEST(NullMove, EnPassantKeyOfTheParentStaysInTheComplement) {
    ASSERT_TRUE(setup_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
    ASSERT_EQ(current_record().ep_file, 4);
    uint64_t key = hash_key;
    make_null_move();
    EXPECT_EQ(hash_key, ~key);
    // The complemented key still carries the parent's d-file en-passant key, which the
    // recomputation lacks, so xoring it out makes the two agree.
    EXPECT_EQ(hash_key ^ ep_keys[4], compute_hash_key());
    unmake_null_move();
    EXPECT_EQ(hash_key, key);
}

// Ranks are counted from each side's own back rank starting at 0: e2 gives 1, e4 gives 3, and
// Black's e7 gives 1.
TEST(PawnFiles, UpdatedByMovesAndRestored) {
    setup_start_position();
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    Move e4 = hand_move("e2e4");
    make_move(e4);
    // e2e4 moves White's only e-pawn, so its rear and front entries both move from 1 to 3.
    EXPECT_EQ(pawn_rear[5][WHITE], 3);
    EXPECT_EQ(pawn_front[5][WHITE], 3);
    EXPECT_EQ(pawn_rear[5][BLACK], 1);
    unmake_move(e4);
    EXPECT_EQ(pawn_rear[5][WHITE], 1);
    EXPECT_EQ(pawn_front[5][WHITE], 1);

    // Doubled white e-pawns on e2 and e4 give rear 1 and front 3. Black's lone e5 pawn gives 3 for
    // both.
    ASSERT_TRUE(setup_fen("4k3/8/8/3pp3/4P3/8/4P3/4K3 w - - 0 1"));
    EXPECT_EQ(pawn_rear[5][WHITE], 1);
    EXPECT_EQ(pawn_front[5][WHITE], 3);
    EXPECT_EQ(pawn_rear[5][BLACK], 3);  // e5 is Black's relative rank 3
    EXPECT_EQ(pawn_front[5][BLACK], 3);
    current_record().saved_mg = mg_score;
    current_record().saved_eg = eg_score;
    Move take = hand_move("e4d5", MOVE_CAPTURE);
    make_move(take);
    // After e4xd5 White's e-file has only e2 left. White's d-file front becomes 4, and Black's
    // d-file, now empty, shows rear 7 and front 0.
    EXPECT_EQ(pawn_rear[5][WHITE], 1);
    EXPECT_EQ(pawn_front[5][WHITE], 1);
    EXPECT_EQ(pawn_front[4][WHITE], 4);
    EXPECT_EQ(pawn_rear[4][BLACK], 7);
    EXPECT_EQ(pawn_front[4][BLACK], 0);
    unmake_move(take);
    EXPECT_EQ(position_inconsistency(true), "");
}

}  // namespace
