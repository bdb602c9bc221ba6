// FEN output of the game position.
#pragma once

#include <string>

// The game position as one line of FEN.
std::string position_fen();
// Writes that line through the output path.
void print_fen();
