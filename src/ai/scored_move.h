#pragma once

#include <optional>

#include "rules/move.h"

namespace quorvane {

// A search result: the move chosen at a node (none at a leaf or a table hit) and its score,
// seen from the side to move at that node.
struct ScoredMove {
    std::optional<Move> move;
    int score = 0;
};

}  // namespace quorvane
