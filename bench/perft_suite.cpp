// perft_suite FILE [--max-depth N] [--max-nodes N]
//
// Runs perft over an EPD file of lines "FEN ;D1 20 ;D2 400 ..." (FEN with 4
// or 6 fields) and compares every listed depth with its expected leaf count.
// --max-depth skips the depths above N, --max-nodes the depths whose expected
// count is above N. Prints one line per mismatch and a summary line; exits 0
// only when nothing failed.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "eval/material.h"
#include "position/board.h"
#include "position/consistency.h"
#include "position/perft.h"
#include "search/game.h"

namespace {

// perft from the root makes moves up to ply `depth`, and the ply records end
// at MAX_PLY - 1: deeper requests are refused, not lowered, since a lowered
// depth could never match the expected count.
constexpr int DEEPEST_PERFT = MAX_PLY - 1;

void usage() { std::fprintf(stderr, "usage: perft_suite FILE [--max-depth N] [--max-nodes N]\n"); }

bool parse_number(const char* text, uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *end == '\0';
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The position as a FEN set-up leaves it: ply 0, score halves and key.
bool set_up(const std::string& fen) { return set_position_fen_quiet(fen.c_str()); }

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    uint64_t max_depth = DEEPEST_PERFT;
    uint64_t max_nodes = UINT64_MAX;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-depth") == 0 && i + 1 < argc) {
            if (!parse_number(argv[++i], max_depth)) return usage(), 2;
        } else if (std::strcmp(argv[i], "--max-nodes") == 0 && i + 1 < argc) {
            if (!parse_number(argv[++i], max_nodes)) return usage(), 2;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage(), 2;
        }
    }
    if (path == nullptr) return usage(), 2;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "perft_suite: cannot read %s\n", path);
        return 2;
    }

    init_evaluation();  // attack tables, keys and the start position, drawn once

    int passed = 0, failed = 0, skipped = 0;
    uint64_t total_leaves = 0;
    double total_seconds = 0.0;
    std::string line;
    for (int line_no = 1; std::getline(in, line); ++line_no) {
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        const size_t semi = text.find(';');
        const std::string fen = trim(text.substr(0, semi));
        if (semi == std::string::npos) {
            std::printf("line %d: %s: no depths listed\n", line_no, fen.c_str());
            ++failed;
            continue;
        }
        if (!set_up(fen)) {
            std::printf("line %d: %s: FEN refused\n", line_no, fen.c_str());
            ++failed;
            continue;
        }
        const uint64_t root_key = hash_key;
        const int16_t root_mg = mg_score, root_eg = eg_score;

        // Each field: "D<depth> <count>".
        size_t pos = semi;
        while (pos != std::string::npos) {
            const size_t next = text.find(';', pos + 1);
            const std::string field = trim(text.substr(
                pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
            pos = next;
            if (field.empty()) continue;
            int depth = 0;
            uint64_t expected = 0;
            if (std::sscanf(field.c_str(), "D%d %" SCNu64, &depth, &expected) != 2) {
                std::printf("line %d: %s: cannot read \"%s\"\n", line_no, fen.c_str(),
                            field.c_str());
                ++failed;
                continue;
            }
            if (depth < 1 || depth > DEEPEST_PERFT) {
                std::printf("line %d: %s: depth %d refused (1 to %d)\n", line_no, fen.c_str(),
                            depth, DEEPEST_PERFT);
                ++failed;
                continue;
            }
            if (uint64_t(depth) > max_depth || expected > max_nodes) {
                ++skipped;
                continue;
            }
            nodes = 0;
            const auto start = std::chrono::steady_clock::now();
            perft(depth);
            const auto stop = std::chrono::steady_clock::now();
            total_seconds += std::chrono::duration<double>(stop - start).count();
            total_leaves += nodes;

            const bool restored = hash_key == root_key && mg_score == root_mg &&
                                  eg_score == root_eg && ply == 0 && position_is_consistent(true);
            if (nodes != expected) {
                std::printf("line %d: %s: depth %d: expected %" PRIu64 ", got %" PRIu64 "\n",
                            line_no, fen.c_str(), depth, expected, nodes);
                ++failed;
            } else if (!restored) {
                std::printf("line %d: %s: depth %d: position not restored: %s\n", line_no,
                            fen.c_str(), depth, position_inconsistency(true).c_str());
                ++failed;
            } else {
                ++passed;
            }
            // A broken position must not spoil the later depths of this line.
            if (!restored) set_up(fen);
        }
    }

    const double rate = total_seconds > 0 ? double(total_leaves) / total_seconds : 0.0;
    std::printf("%d passed, %d failed, %d skipped; %" PRIu64 " leaves in %.3f s, %.0f leaves/s\n",
                passed, failed, skipped, total_leaves, total_seconds, rate);
    return failed == 0 ? 0 : 1;
}
