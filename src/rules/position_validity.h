#pragma once
// Positions that a game cannot reach from the start. The position text accepts any placement
// of pawns off ranks 1 and 8; tools that take positions from people refuse these as well.

#include <optional>
#include <string>

#include "rules/board_state.h"

namespace quorvane {

class PositionValidity {
  public:
    static constexpr int kMaxPawnsPerSide = 8;

    // What makes the position unreachable ("White has 9 pawns, at most 8 are possible"), or none.
    [[nodiscard]] static std::optional<std::string> Problem(const BoardState& position);
};

}  // namespace quorvane
