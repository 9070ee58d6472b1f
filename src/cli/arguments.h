#pragma once
// Small helpers for reading command arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"

namespace quorvane {

// A whole decimal number in [min, max]: digits only (no sign, spaces or fraction), no overflow.
[[nodiscard]] std::optional<int> ParseWholeNumber(std::string_view text, int min, int max);

// Arguments starting with "--" are options; the rest are positional, in their order.
struct SplitArguments {
    std::vector<std::string> positional;
    std::vector<std::string> options;
};
[[nodiscard]] SplitArguments SplitOptions(const std::vector<std::string>& args);

// The words from index `first` on, joined by single spaces ("" when there are none).
[[nodiscard]] std::string JoinFrom(const std::vector<std::string>& words, std::size_t first);

// The positional arguments "DEPTH [POSITION]" of a search command.
struct DepthAndPosition {
    int depth = 0;
    BoardState position;
};
// DEPTH must lie in [1, maxDepth]; the position may come as one quoted argument or as its fields
// in separate arguments, and defaults to the start. On bad input writes one line starting with
// "<command>: " to `err` and returns none.
[[nodiscard]] std::optional<DepthAndPosition> ReadDepthAndPosition(
    const std::vector<std::string>& positional, std::string_view command, int maxDepth,
    std::ostream& err);

}  // namespace quorvane
