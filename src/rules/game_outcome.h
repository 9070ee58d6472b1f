#pragma once
// How a game stands or ended, as one value: the result code (which colour won, the board's view)
// and the win method. Built from the engine's verdict by Of(), which gives a draw (and a game
// that is not over) the method NONE whatever the engine last recorded. The one place that
// classifies a result: perft's tally, the terminal texts and the game's texts read it.

#include <string_view>

#include "rules/engine.h"

namespace quorvane {

struct GameOutcome {
    int result = Engine::RESULT_GAME_NOT_OVER;              // which colour won, the board's view
    Engine::WinMethod winMethod = Engine::WinMethod::NONE;  // NONE unless a side won

    // From the engine's verdict: a draw (or a game not over) always carries NONE. A win that
    // comes with NONE (never produced by the engine) is kept as it is.
    [[nodiscard]] static GameOutcome Of(int result, Engine::WinMethod method);
    // The verdict of engine.GameOver() on the engine's current position.
    [[nodiscard]] static GameOutcome Of(Engine& engine);

    [[nodiscard]] bool IsOver() const { return result != Engine::RESULT_GAME_NOT_OVER; }
    [[nodiscard]] bool IsDraw() const { return result == Engine::RESULT_DRAWN; }
    [[nodiscard]] bool WhiteWon() const { return result == Engine::RESULT_WHITE_WINS; }
    [[nodiscard]] bool BlackWon() const { return result == Engine::RESULT_BLACK_WINS; }
    [[nodiscard]] bool SomeoneWon() const { return WhiteWon() || BlackWon(); }

    // From the user's side.
    [[nodiscard]] bool UserWon(bool userIsBlack) const {
        return userIsBlack ? BlackWon() : WhiteWon();
    }
    [[nodiscard]] bool UserLost(bool userIsBlack) const {
        return userIsBlack ? WhiteWon() : BlackWon();
    }

    // "White" or "Black" for a win, "" otherwise.
    [[nodiscard]] std::string_view WinnerName() const;

    bool operator==(const GameOutcome&) const = default;
};

}  // namespace quorvane
