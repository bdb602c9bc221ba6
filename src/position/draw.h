// Draw and repetition rules.
#pragma once

constexpr int DRAW_HALFMOVE = 101;

int is_draw();
int is_repetition();
