#pragma once

#include <optional>

#include "rules/move.h"

namespace quorvane {

// The moves of the game changed: one was played (`played`), or moves were taken back or a new
// game began (no `played`). The whole list is the game's history().
struct HistoryChangedEventArgs {
    std::optional<Move> played;
};

}  // namespace quorvane
