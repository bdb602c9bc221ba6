// The quiescence search at the horizon.
#pragma once

#include <cstdint>

constexpr int SEE_TEST_KEY = 63;
constexpr int DELTA_MARGIN = 450;
constexpr int DELTA_MIN_PHASE = 24;

int16_t quiesce(int16_t alpha, int16_t beta);
