// Pawn structure and passed pawns.
#pragma once

#include <cstdint>

bool pawn_is_passed(int file, int colour);
bool passer_unstoppable(int file, int steps, int colour);
void eval_pawns(int colour);

// The two halves of a term in one colour's favour, summed without wrapping;
// whoever adds them to the int16 score halves wraps the sum, which gives the
// same result as wrapping every addition.
struct TermPair {
    int mg;
    int eg;
};

// What eval_pawns adds for `colour`, in that colour's favour.
template <int colour>
TermPair pawn_terms();
