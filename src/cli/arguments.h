#pragma once
// Small helpers for reading command arguments.

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"

namespace quorvane {

// The longest piece of an argument an error message repeats.
inline constexpr std::size_t kMaxQuotedLength = 80;

// Text made safe for one line of a terminal: control characters (and bytes above 0x7e) written
// as \n, \t, \r or \xHH, a backslash as \\.
[[nodiscard]] std::string Escaped(std::string_view text);
// An argument as an error message repeats it: escaped, cut at kMaxQuotedLength characters
// (marked with "..."), in single quotes.
[[nodiscard]] std::string Quoted(std::string_view argument);

// A whole decimal number in [min, max]: digits only (no sign, spaces or fraction), no overflow.
[[nodiscard]] std::optional<int> ParseWholeNumber(std::string_view text, int min, int max);

// Arguments starting with "--" are options; the rest are positional, in their order.
struct SplitArguments {
    std::vector<std::string> positional;
    std::vector<std::string> options;
};
[[nodiscard]] SplitArguments SplitOptions(const std::vector<std::string>& args);

// Arguments given as "--name value" pairs, in their order.
struct OptionValue {
    std::string name;
    std::string value;
};
// Every name must be one of `known` and have a value after it. On an unknown name or a missing
// value writes one line starting with "<command>: " to `err` and returns none.
[[nodiscard]] std::optional<std::vector<OptionValue>> ReadOptionPairs(
    const std::vector<std::string>& args, std::string_view command,
    std::initializer_list<std::string_view> known, std::ostream& err);

// Seeds are whole numbers from 0 to kMaxSeed.
inline constexpr int kMaxSeed = std::numeric_limits<int>::max();
// The value of "--seed"; on anything else writes the one line naming the problem and returns
// none.
[[nodiscard]] std::optional<std::uint64_t> ReadSeed(std::string_view value,
                                                    std::string_view command, std::ostream& err);

// The words from index `first` on, joined by single spaces ("" when there are none).
[[nodiscard]] std::string JoinFrom(const std::vector<std::string>& words, std::size_t first);

// The position in positional[first..]: one quoted argument or its fields in separate
// arguments; the start when there are none. Refuses an empty or blank text, a malformed one and
// one no game can reach. On bad input writes one line starting with "<command>: " to `err`.
[[nodiscard]] std::optional<BoardState> ReadPosition(const std::vector<std::string>& positional,
                                                     std::size_t first, std::string_view command,
                                                     std::ostream& err);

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
