// Debug check of the whole position: recomputes every incremental field from
// the board into local values and reports the first that disagrees.
#pragma once

#include <string>

// Empty when consistent, else "field: expected X, got Y". The score halves
// are compared only when check_scores is set (they are current only after
// update_eval_for_move and after an unmake).
std::string position_inconsistency(bool check_scores);

inline bool position_is_consistent(bool check_scores = false) {
    return position_inconsistency(check_scores).empty();
}
