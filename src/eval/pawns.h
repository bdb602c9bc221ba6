// Pawn structure and passed pawns.
#pragma once

bool pawn_is_passed(int file, int colour);
bool passer_unstoppable(int file, int steps, int colour);
void eval_pawns(int colour);
