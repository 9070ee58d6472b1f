#pragma once

#include <optional>

#include "rules/move.h"

namespace quorvane {

// What a player announces: a chosen move (result 0), or a result code and no move when the
// player has no legal move.
struct MoveEventArgs {
    int result = 0;
    std::optional<Move> move;
};

}  // namespace quorvane
