#pragma once
// The page design's look of the board: tints mild enough that the wood grain and both pawn
// colours stay readable on light and dark squares, each of a different hue (cool for the
// possible moves, warm gold for the last move, a soft red for the computer's flash), and the
// sliding animation on. The board's own construction values are plain cyan, green and red.

#include "play/board.h"
#include "play/color.h"

namespace quorvane {

inline constexpr Color kPossibleMoveTint{0.78f, 0.93f, 1.00f, 1.0f};
inline constexpr Color kLastMoveTint{1.00f, 0.93f, 0.58f, 1.0f};
inline constexpr Color kPulseTint{1.00f, 0.68f, 0.60f, 1.0f};

inline void ApplyPageLook(Board& board) {
    board.SetAllowedMovesHighlightColor(kPossibleMoveTint);
    board.SetPlayedMoveHighlightColor(kLastMoveTint);
    board.SetPulsingColor(kPulseTint);
    board.SetAnimationsEnabled(true);
}

}  // namespace quorvane
