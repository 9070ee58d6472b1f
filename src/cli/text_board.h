#pragma once
// The board drawn as text for the terminal: file letters above and below, rank numbers on both
// sides, "P" a white pawn, "p" a black pawn, "." an empty square, and the two squares of the
// last move in brackets.

#include <optional>
#include <string>
#include <string_view>

#include "rules/board_state.h"
#include "rules/move.h"

namespace quorvane {

class TextBoard {
  public:
    // whiteAtTheBottom: rank 1 at the bottom and the a-file on the left; otherwise turned round.
    [[nodiscard]] static std::string Draw(const BoardState& position, bool whiteAtTheBottom,
                                          const std::optional<Move>& lastMove = std::nullopt);

    // A move as the terminal shows it: "e2-e4" from its label "W: e2-e4".
    [[nodiscard]] static std::string_view MoveText(const Move& move) {
        return move.Label().substr(3);
    }
};

}  // namespace quorvane
