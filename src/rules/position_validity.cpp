/*
 * Checks a position by counting each side's pawns and describes the first excess it finds.
 */
#include "rules/position_validity.h"

#include "rules/bit_board_utils.h"

namespace quorvane {

std::optional<std::string> PositionValidity::Problem(const BoardState& position) {
    const int white = BitBoardUtils::CountOnes(position.WhitePawns);
    const int black = BitBoardUtils::CountOnes(position.BlackPawns);
    // White is checked first, so if both sides have too many pawns only White is named.
    for (const auto& [name, count] : {std::pair{"White", white}, std::pair{"Black", black}}) {
        if (count > kMaxPawnsPerSide) {
            return std::string(name) + " has " + std::to_string(count) + " pawns, at most " +
                   std::to_string(kMaxPawnsPerSide) + " are possible";
        }
    }
    return std::nullopt;
}

}  // namespace quorvane
