#pragma once

#include <string>

#include "ai/difficulty.h"
#include "rules/engine.h"

namespace quorvane {

// What the game controller reports when a game ends, and again (with every other field at its
// zero value) for the first tap on the board after the end.
struct GameFinishedEventArgs {
    bool isPostGameInteraction = false;
    int result = Engine::RESULT_GAME_NOT_OVER;
    Engine::WinMethod winMethod = Engine::WinMethod::NONE;
    std::string statusText;
    bool userWasBlack = false;
    Difficulty aiDifficulty = Difficulty::DIFFICULTY_EASY;

    GameFinishedEventArgs(int result, std::string statusText, bool userWasBlack,
                          Difficulty aiDifficulty, Engine::WinMethod winMethod)
        : result(result),
          winMethod(winMethod),
          statusText(std::move(statusText)),
          userWasBlack(userWasBlack),
          aiDifficulty(aiDifficulty) {}

    explicit GameFinishedEventArgs(bool isPostGame) : isPostGameInteraction(isPostGame) {}
};

}  // namespace quorvane
