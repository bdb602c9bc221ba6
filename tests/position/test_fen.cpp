// The FEN reader: accepted and refused texts, and the position a refusal leaves.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "position/fen.h"
#include "search/search_test_util.h"
#include "test_support.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Fen, StartPosition) {
    ASSERT_TRUE(setup_fen(kStart));
    EXPECT_EQ(side_to_move, WHITE);
    EXPECT_EQ(ply_record(0).castling, 15);
    EXPECT_EQ(ply_record(0).ep_file, 0);
    EXPECT_EQ(halfmove_clock, 0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(piece_count[c], 16);
        EXPECT_EQ(phase_weight_sum[c], 48);
    }
    EXPECT_EQ(position_inconsistency(true), "");
    EXPECT_EQ(mg_score, 0);
    EXPECT_EQ(eg_score, 0);
}

struct FieldCase {
    const char* fen;
    int side;
    int rights;
    int ep_file;
    int clock;
};

TEST(Fen, FieldsAsRead) {
    const FieldCase cases[] = {
        // En passant only beside a pawn of the side to move.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 15, 0, 0},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 15, 5, 0},
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", BLACK, 0, 5, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", WHITE, 0, 4, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", WHITE, 0, 0, 0},  // rank for the other side
        {"4k3/8/8/3pP3/8/8/8/4K3 w - i6 0 1", WHITE, 0, 0, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e9 0 1", WHITE, 0, 0, 0},
        {"4k3/8/8/pP6/8/8/8/4K3 w - a6 0 1", WHITE, 0, 1, 0},  // beside the a-file
        {"4k3/8/8/6Pp/8/8/8/4K3 w - h6 0 1", WHITE, 0, 8, 0},
        // Halfmove clock after either form of the en-passant field.
        {"4k3/8/8/8/8/8/8/4K3 w - - 12 40", WHITE, 0, 0, 12},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 12 40", WHITE, 0, 0, 12},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 65537 1", WHITE, 0, 0, 1},  // unsigned 16-bit wraps
        {"4k3/8/8/8/8/8/8/4K3 w - -", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - ", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - e", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - x", WHITE, 0, 0, 0},
        // Side letter: only 'b' is Black.
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 - - - 0 1", WHITE, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", BLACK, 0, 0, 0},
        // Castling reduced by the king's and rooks' squares; any order, repeats.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, 15, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", WHITE, 14, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", WHITE, 12, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", WHITE, 15, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KKq- - 0 1", WHITE, 9, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", WHITE, 0, 0, 0},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, 7, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2B w KQkq - 0 1", WHITE, 14, 0, 0},  // a bishop is no rook
        // Nine queens and no pawns: possible by promotion.
        {"4k3/8/8/8/8/QQQ5/QQQ5/QQQ1K3 w - - 0 1", WHITE, 0, 0, 0},
        {"4k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", WHITE, 0, 0, 0},
        // A '/' inside a rank returns to its a-file: the men written there are
        // overwritten, and the counts come from the finished board.
        {"4k3/p7pp/pp6/8/8/8/8/4K3 w - - 0 1", WHITE, 0, 0, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(setup_fen(c.fen));
        EXPECT_EQ(side_to_move, c.side);
        EXPECT_EQ(ply_record(0).castling, c.rights);
        EXPECT_EQ(ply_record(0).ep_file, c.ep_file);
        EXPECT_EQ(halfmove_clock, c.clock);
        EXPECT_EQ(position_inconsistency(true), "");
    }
}

// Interfaces may put any run of blanks and tabs between the fields: the
// text reads as the same text with single blanks would.
TEST(Fen, FieldsApartByAnyWhiteSpace) {
    const struct {
        const char* spaced;
        const char* single;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R  b  -  -  0  1", "4k3/8/8/8/8/8/8/4K2R b - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K2R\tb\t-\t-\t0\t1", "4k3/8/8/8/8/8/8/4K2R b - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R \t b \t Kq   -   7   9", "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 7 9"},
        {"\t  4k3/8/8/3pP3/8/8/8/4K3 w\t\t-  d6\t 12 40", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 12 40"},
        // The castling field ended by a tab, and a moves part after the clock.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq\t", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq "},
        {"4k3/8/8/8/8/8/8/4K2R b - -  \t3 1  moves e8d7",
         "4k3/8/8/8/8/8/8/4K2R b - - 3 1 moves e8d7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.single);
        ASSERT_TRUE(setup_fen(c.single));
        const PositionSnapshot single;

        setup_start_position();
        ASSERT_TRUE(setup_fen(c.spaced));
        EXPECT_EQ(single.differences(), "");
        EXPECT_EQ(position_inconsistency(true), "");
    }
    // Runs of white space do not make a cut-short text whole.
    for (const char* fen :
         {"4k3/8/8/8/8/8/8/4K3 \t w", "4k3/8/8/8/8/8/8/4K3\t\tw\t\tKQkq", "\t\t"}) {
        SCOPED_TRACE(fen);
        EXPECT_FALSE(load_fen(fen));
    }
}

TEST(Fen, RefusedTexts) {
    const char* const refused[] = {
        "",
        "4k3/8/8/8/8/8/8/4K3",         // placement alone
        "4k3/8/8/8/8/8/8/4K3 w",       // placement and side alone
        "4k3/8/8/8/8/8/8/4K3 w KQkq",  // castling field runs into the end
        "4k3/8/8/8/8/8/8/4K3 w -",
        "4k3/8/8/8/8/8/8/4K3 w KX - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w K",
        "4k3/8/8/8/8/8/8/4K",  // placement cut short
        "4k3/8/8/8/8/8/8/9 w - - 0 1",
        "4k3/8/8/8/8/8/8/x3K3 w - - 0 1",
        "4kP2/8/8/8/8/8/8/4K3 w - - 0 1",              // pawn on rank 8
        "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",              // pawn on rank 1
        "8/8/8/8/8/8/8/4K3 w - - 0 1",                 // no black king
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",              // two white kings
        "4k3/8/8/8/8/QQQ5/QQQ5/QQQQK3 w - - 0 1",      // ten queens
        "4k3/8/8/8/8/8/PPPPPPPP/NNN1K3 w - - 0 1",     // third knight with all pawns
        "4k3/8/8/8/P7/PPPPPPPP/RNBQKBNR/8 w - - 0 1",  // nine pawns... and 17 men
    };
    for (const char* fen : refused) {
        SCOPED_TRACE(fen);
        EXPECT_FALSE(load_fen(fen));
    }
}

// With the game rule on, the side that has just moved must not stand in
// check; the side to move may, and a blocked line is no check. Without it
// (fixtures of single terms) such positions are read as they stand.
TEST(Fen, KingInCheckOfTheSideNotToMove) {
    setup_start_position();  // the attack tables
    const char* const refused[] = {
        "7k/8/6K1/8/8/8/8/Q7 w - - 0 1",    // queen along the long diagonal
        "4k3/3P4/8/8/8/8/8/4K3 w - - 0 1",  // white pawn on d7
        "4k3/8/8/8/8/8/5p2/4K3 b - - 0 1",  // black pawn on f2
        "4k3/4r3/8/8/8/8/8/4K3 b - - 0 1",  // black rook on the open e-file
        "4k3/8/8/8/8/5n2/8/4K3 b - - 0 1",  // black knight on f3
    };
    for (const char* fen : refused) {
        SCOPED_TRACE(fen);
        EXPECT_FALSE(load_fen(fen, true));
        EXPECT_TRUE(load_fen(fen));
    }
    const char* const accepted[] = {
        "4k3/8/8/8/8/8/5p2/4K3 w - - 0 1",    // White in check from the f2 pawn
        "4k3/4r3/8/8/8/8/8/4K3 w - - 0 1",    // White in check along the e-file
        "4k3/4r3/8/8/8/8/4N3/4K3 b - - 0 1",  // the knight on e2 blocks the file
    };
    for (const char* fen : accepted) {
        SCOPED_TRACE(fen);
        EXPECT_TRUE(load_fen(fen, true));
    }
}

TEST(Fen, RefusalLeavesThePreviousPositionIntact) {
    ASSERT_TRUE(setup_fen("r3k2r/pp3ppp/8/3pP3/8/8/PPP2PPP/R3K2R w Kq d6 17 30"));
    uint8_t board_before[137];
    std::memcpy(board_before, board, sizeof(board));
    PieceList lists_before[2] = {piece_list[0], piece_list[1]};
    uint64_t key_before = hash_key;
    PlyState root_before = ply_record(0);

    // Each refusal happens at another point of the reading.
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQxq - 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR b KQkq - 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN"}) {
        SCOPED_TRACE(fen);
        EXPECT_FALSE(load_fen(fen));
        EXPECT_EQ(0, std::memcmp(board_before, board, sizeof(board)));
        EXPECT_EQ(0, std::memcmp(&lists_before[0], &piece_list[0], sizeof(PieceList)));
        EXPECT_EQ(0, std::memcmp(&lists_before[1], &piece_list[1], sizeof(PieceList)));
        EXPECT_EQ(hash_key, key_before);
        EXPECT_EQ(ply_record(0).castling, root_before.castling);
        EXPECT_EQ(ply_record(0).ep_file, root_before.ep_file);
        EXPECT_EQ(side_to_move, WHITE);
        EXPECT_EQ(halfmove_clock, 17);
        EXPECT_EQ(position_inconsistency(true), "");
    }
}

}  // namespace

namespace {

// Texts from outside: truncated and mutated FENs are either refused or give a
// position that passes every consistency check, and reading never runs past
// the text (the sanitizer build would catch it).
TEST(Fen, MutatedTextsAreRefusedOrConsistent) {
    const std::string seeds[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 12 40",
    };
    const char alphabet[] = "kqrbnpKQRBNP12345678/ -wbe3690x";
    setup_start_position();  // keys and pawn-file sentinels, as at start-up
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[round % 3];
        int edits = 1 + int(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % (sizeof(alphabet) - 1)];
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    text.resize(at);
                    break;
            }
            if (text.empty()) break;
        }
        // The reader gets a buffer of exactly the text's length plus its end.
        std::vector<char> exact(text.begin(), text.end());
        exact.push_back('\0');
        if (load_fen(exact.data())) {
            ++accepted;
            ply = 0;
            compute_material_pst();
            hash_key = compute_hash_key();
            ASSERT_EQ(position_inconsistency(true), "") << text;
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
