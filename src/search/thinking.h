// Thinking output: the thinking line, the fail-high line and the currmove line.
#pragma once

#include "position/types.h"

void print_thinking(int score);
void show_fail_high(Move move, int score);
void print_currmove_info();
