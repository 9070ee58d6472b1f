#pragma once
// How strongly the computer plays. The numeric values are persisted by the statistics, so they
// never change.

#include <optional>
#include <string_view>

namespace quorvane {

enum class Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_MEDIUM = 1, DIFFICULTY_HARD = 2 };

// The enumerator's name ("DIFFICULTY_HARD"); a value outside the enumeration gives "".
[[nodiscard]] std::string_view ToString(Difficulty difficulty);

// "easy", "medium" or "hard" (lower case, as typed on a command line); none for anything else.
[[nodiscard]] std::optional<Difficulty> DifficultyFromName(std::string_view name);

// "easy", "medium" or "hard"; "" for a value outside the enumeration.
[[nodiscard]] std::string_view DisplayName(Difficulty difficulty);

}  // namespace quorvane
