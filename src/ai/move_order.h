#pragma once
// The order in which the search tries the moves of a node below the root: captures first, then
// the moves that bring a pawn nearest its last rank, equal moves in the generator's order (a
// stable order, so the result depends on the position alone). Alpha-beta cuts off sooner when
// the best reply comes early; in this game that is mostly a capture or the most advanced push.
// The root keeps the generator's order: which of equally good moves the seed picks depends on
// that order. Allocation-free.

#include <span>

#include "rules/move.h"

namespace quorvane {

// Higher first: 9..16 for a capture (en passant included), 1..8 for a push, by the rank the
// pawn lands on counted from its own side. Always in 1..16, whatever the fields hold.
[[nodiscard]] constexpr int SearchOrderKey(const Move& move) {
    const int row = static_cast<int>((static_cast<unsigned>(move.To) >> 3) & 7U);  // 0: rank 8
    const int rankFromOwnSide = move.IsBlack ? row + 1 : 8 - row;
    return (move.Type == MoveType::QUIET ? 0 : 8) + rankFromOwnSide;
}

// Stable: moves with equal keys keep their order. A span longer than any generated list is
// left as it is.
void OrderForSearch(std::span<Move> moves);

}  // namespace quorvane
