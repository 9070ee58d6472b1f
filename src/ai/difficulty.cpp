/*
 * Turns difficulties into text by switch and reads a name back by comparing it with that same
 * display text, so accepted and shown spellings cannot drift apart.
 */
#include "ai/difficulty.h"

namespace quorvane {

std::string_view ToString(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::DIFFICULTY_EASY:
            return "DIFFICULTY_EASY";
        case Difficulty::DIFFICULTY_MEDIUM:
            return "DIFFICULTY_MEDIUM";
        case Difficulty::DIFFICULTY_HARD:
            return "DIFFICULTY_HARD";
    }
    // With no default label above, compilers can warn about an enumerator left without a case.
    return "";
}

std::optional<Difficulty> DifficultyFromName(std::string_view name) {
    // An enumerator missing from this list is never found by name, even if DisplayName handles it.
    for (const Difficulty d : {Difficulty::DIFFICULTY_EASY, Difficulty::DIFFICULTY_MEDIUM,
                               Difficulty::DIFFICULTY_HARD}) {
        if (name == DisplayName(d)) {
            return d;
        }
    }
    return std::nullopt;
}

std::string_view DisplayName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::DIFFICULTY_EASY:
            return "easy";
        case Difficulty::DIFFICULTY_MEDIUM:
            return "medium";
        case Difficulty::DIFFICULTY_HARD:
            return "hard";
    }
    return "";
}

}  // namespace quorvane
