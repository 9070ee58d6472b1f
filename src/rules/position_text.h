#pragma once
// A compact text for positions: ranks 8 to 1 separated by "/", "P" a white pawn, "p" a black
// pawn, digits 1-8 for runs of empty squares; then the side to move ("w" or "b") and the
// en-passant square ("e3") or "-". Fields are separated by whitespace.

#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/board_state.h"

namespace quorvane {

inline constexpr std::string_view kStartPosition = "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -";

// The message says what is wrong with the text.
class PositionTextError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Refuses a malformed board, a pawn on rank 1 or 8, a bad side to move, an en-passant square
// the last move cannot have left, missing fields and trailing text. A given en-passant square
// is available in the result.
[[nodiscard]] BoardState ParsePosition(std::string_view text);

// The inverse of ParsePosition for any position it accepts.
[[nodiscard]] std::string FormatPosition(const BoardState& position);

}  // namespace quorvane
