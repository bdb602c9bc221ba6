// eval_suite FILE: for every line of FILE (a FEN with 4 or 6 fields, maybe
// followed by " ;" and anything) prints "mg eg score": the incremental score
// halves and the static evaluation, both from White's view, or "refused"
// when the FEN reader refuses the line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "eval/evaluate.h"
#include "eval/material.h"
#include "position/board.h"
#include "search/game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }

    // Attack tables, keys, king distances and the pawn-file sentinels.
    init_evaluation();

    std::string line;
    while (std::getline(file, line)) {
        // A FEN never holds ';': what follows it is a comment or an operation.
        line = line.substr(0, line.find(';'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        if (!set_position_fen_quiet(line.c_str())) {
            std::puts("refused");
            continue;
        }
        const int16_t score = int16_t(evaluate());  // for the side not to move
        std::printf("%d %d %d\n", mg_score, eg_score, side_to_move == WHITE ? -score : score);
    }
    return 0;
}
