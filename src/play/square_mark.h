#pragma once
// What a square's highlight means to the player, beside its tint: the board records it so that
// the square can say it in words (its accessible name).

#include <QString>
#include <string_view>

namespace quorvane {

enum class SquareMark { NONE = 0, POSSIBLE_MOVE = 1, LAST_MOVE = 2 };

struct SquareView {
    std::string_view label;  // "e2"
    bool hasPawn = false;
    bool pawnColorBlack = false;
    SquareMark mark = SquareMark::NONE;
    bool selected = false;
};

// What a sighted player sees on a square, in words: "e2, white pawn", "e4, empty, possible
// move", "d5, black pawn, last move", "e2, white pawn, selected".
[[nodiscard]] QString DescribeSquare(const SquareView& view);

}  // namespace quorvane
