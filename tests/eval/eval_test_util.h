// Helpers shared by the evaluation tests: a term measured on its own, the
// colour-flipped FEN of a position and the FENs of an EPD file.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval/material.h"
#include "test_support.h"

struct Halves {
    int mg;
    int eg;
};

// Runs a term function on score halves set to zero and returns what it
// added, White minus Black. The halves are put back afterwards.
template <typename Term>
Halves term_alone(Term term) {
    const int16_t mg = mg_score, eg = eg_score;
    mg_score = 0;
    eg_score = 0;
    term();
    Halves out{mg_score, eg_score};
    mg_score = mg;
    eg_score = eg;
    return out;
}

// Sets a FEN up and fails the calling test when the reader refuses it.
#define SETUP_OR_FAIL(fen) ASSERT_TRUE(setup_fen(fen)) << "refused: " << (fen)

// The same position seen from the other side: ranks mirrored, colours of the
// men, side to move, castling rights and en-passant rank swapped; the clock
// fields are kept.
inline std::string flip_fen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep, rest;
    in >> placement >> side >> castling >> ep;
    std::getline(in, rest);

    std::vector<std::string> ranks;
    std::string rank;
    for (char ch : placement) {
        if (ch == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            rank += char(std::isalpha(static_cast<unsigned char>(ch))
                             ? (std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                             : std::toupper(ch))
                             : ch);
        }
    }
    ranks.push_back(rank);
    std::string flipped;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!flipped.empty()) flipped += '/';
        flipped += *it;
    }

    for (char& ch : castling) {
        if (std::isupper(static_cast<unsigned char>(ch)))
            ch = char(std::tolower(ch));
        else if (std::islower(static_cast<unsigned char>(ch)))
            ch = char(std::toupper(ch));
    }
    if (ep.size() == 2) ep[1] = ep[1] == '3' ? '6' : ep[1] == '6' ? '3' : ep[1];
    flipped.append(1, ' ').append(side == "b" ? "w" : "b");
    flipped.append(1, ' ').append(castling).append(1, ' ').append(ep).append(rest);
    return flipped;
}

inline bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The FEN of every non-empty line of an EPD file: the four position fields,
// and the two clock fields when they follow; operations and ';' comments are
// dropped.
inline std::vector<std::string> read_epd_fens(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line.substr(0, line.find(';')));
        std::vector<std::string> fields;
        std::string field;
        while (fields.size() < 6 && in >> field) fields.push_back(field);
        if (fields.size() < 4) continue;
        if (fields.size() == 6 && !(all_digits(fields[4]) && all_digits(fields[5])))
            fields.resize(4);
        if (fields.size() == 5) fields.resize(4);
        std::string fen = fields[0];
        for (size_t i = 1; i < fields.size(); ++i) fen.append(1, ' ').append(fields[i]);
        out.push_back(fen);
    }
    return out;
}

// evaluate() answers for the side not to move; this is White's view.
inline int evaluate_white_view() {
    const int16_t e = int16_t(evaluate());
    return side_to_move == WHITE ? -e : e;
}
