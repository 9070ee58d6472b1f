/*
 * Turns a finished result and its win method into one sentence: a draw is settled first, then the
 * win method picks the words after the winner's name.
 */
#include "cli/game_end_text.h"

#include "rules/game_outcome.h"

namespace quorvane {

std::string GameEndText(int result, Engine::WinMethod method) {
    const GameOutcome outcome = GameOutcome::Of(result, method);
    if (!outcome.SomeoneWon()) {
        return "drawn, neither side can move";
    }
    const std::string winner(outcome.WinnerName());
    switch (outcome.winMethod) {
        case Engine::WinMethod::ELIMINATION:
            return winner + " wins by capturing every enemy pawn";
        case Engine::WinMethod::LAST_RANK_REACHED:
            return winner + " wins by reaching the last rank";
        // Both leave the switch for the shared sentence below, so NONE reads as a win by blocked
        // moves.
        case Engine::WinMethod::NO_MOVES:
        case Engine::WinMethod::NONE:
            break;
    }
    return winner + " wins because the other side cannot move";
}

}  // namespace quorvane
