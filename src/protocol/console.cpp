#include "protocol/console.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "eval/evaluate.h"
#include "eval/material.h"
#include "position/board.h"
#include "position/perft.h"
#include "position/types.h"
#include "protocol/control.h"
#include "search/fen_writer.h"
#include "search/output.h"
#include "search/stopwatch.h"
#include "search/timeman.h"

namespace {

bool busy() { return engine_busy.load(std::memory_order_acquire); }

template <typename T>
std::string text_of(const char* label, T value) {
    std::ostringstream out;
    out << label << value;
    return out.str();
}

}  // namespace

void cmd_perft(std::string args) {
    // The position and the node counter belong to a running search.
    if (busy()) return;
    Stopwatch watch;
    watch.start();
    const double t0 = watch.elapsed_us();
    nodes = 0;
    const int depth = std::atoi(args.c_str());
    // perft makes moves down to ply + depth, and the ply records end at
    // MAX_PLY - 1: a deeper request is refused and counts nothing, as a
    // malformed depth does (no error line; the five lines show 0).
    const bool refused = depth > MAX_PLY - 1 - ply;
    max_depth = uint32_t(depth);
    if (!refused) perft(depth);
    max_depth = DEFAULT_MAX_DEPTH;
    const double dt = watch.elapsed_us() - t0;
    output_line("");
    output_line(text_of("nodes = ", uint64_t(nodes)));
    output_line(text_of("dt = ", dt / 1000000.0));
    output_line(text_of("Mnps = ", double(nodes) / (dt + 1.0)));
    output_line("");
}

void cmd_eval(std::string) {
    if (busy()) return;
    output_line(text_of("Fast eval: ", mg_score) + text_of(" / ", eg_score));
    // evaluate scores for the side that has just moved; the line shows White's view.
    const int16_t e = int16_t(evaluate());
    output_line(text_of("Eval: ", side_to_move == WHITE ? -int(e) : int(e)));
    output_line("(positive is white advantage)");
    std::ostringstream key;
    key << "hash key = 0x" << std::hex << hash_key;
    output_line(key.str());
}

void cmd_fen(std::string) {
    // While a search runs its thread changes the position without a lock:
    // the command is ignored then, as eval and perft are.
    if (busy()) return;
    print_fen();
}
