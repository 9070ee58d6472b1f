#include "rules/game_outcome.h"

namespace quorvane {

GameOutcome GameOutcome::Of(int result, Engine::WinMethod method) {
    GameOutcome outcome{result, method};
    if (!outcome.SomeoneWon()) {
        // The engine's draw path keeps whatever verdict came before; it means nothing here.
        outcome.winMethod = Engine::WinMethod::NONE;
    }
    return outcome;
}

GameOutcome GameOutcome::Of(Engine& engine) {
    const int result = engine.GameOver();
    return Of(result, engine.winMethod);
}

std::string_view GameOutcome::WinnerName() const {
    if (WhiteWon()) {
        return "White";
    }
    return BlackWon() ? "Black" : "";
}

}  // namespace quorvane
