// The alpha-beta search below the root.
#pragma once

#include <cstdint>

// Constants and entry points of the alpha-beta search: scores stay within plus or minus
// MATE_SCORE, and a score beyond MATE_THRESHOLD counts as a mate.
constexpr int16_t MATE_SCORE = 32000;
constexpr int16_t MATE_THRESHOLD = 31900;
constexpr int MAX_SEARCH_PLY = 98;
constexpr int FUTILITY_MARGIN_DEPTH0 = 350;
constexpr int FUTILITY_MARGIN_DEPTH1 = 550;
constexpr int NULL_MOVE_REDUCTION = 2;
// A late quiet move is reduced only after at least this many legal moves of its node have been
// searched.
constexpr unsigned LMR_MIN_SEARCHED = 4;

int16_t search(int depth, int16_t alpha, int16_t beta, int reduced);
bool null_move_search(int depth, int16_t beta, bool in_check, int reduced);
bool static_futility(int depth, int16_t beta);
