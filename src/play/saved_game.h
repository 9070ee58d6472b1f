#pragma once
// An unfinished game as it is kept between runs: the user's colour, the computer's difficulty
// and the moves played from the start position.
//
// The text form is "black=<0|1>;difficulty=<0..2>;moves=<from><to> ..." with squares as
// labels ("e2e4 d7d5"). ParseSavedGame accepts a text only when every move replays legally
// from the start and the game is still running after the last one; otherwise it says why.

#include <QString>
#include <variant>
#include <vector>

#include "ai/difficulty.h"
#include "rules/move.h"

namespace quorvane {

struct SavedGame {
    bool playBlack = false;
    Difficulty difficulty = Difficulty::DIFFICULTY_MEDIUM;
    std::vector<Move> moves;
};

[[nodiscard]] QString SavedGameText(const SavedGame& game);

// The game, or the reason why the text does not replay.
[[nodiscard]] std::variant<SavedGame, QString> ParseSavedGame(const QString& text);

}  // namespace quorvane
