// Move notation: coordinate text and the short algebraic form of the
// xboard and console thinking lines.
#pragma once

#include <cstdint>
#include <string>

#include "position/types.h"

// Writes the coordinate text of a move of `side` into a buffer of six
// characters: four characters, the promotion letter or NUL, then NUL.
void move_to_coord(Move move, uint8_t side, char* out);
// Appends the part of an algebraic move that tells two like men apart.
void write_san_disambiguation(Move move, std::string& line);
// Appends the moves of a principal-variation row, each followed by a blank,
// in the form of the current protocol; leaves the position as it found it.
void print_pv(int row, std::string& line);
