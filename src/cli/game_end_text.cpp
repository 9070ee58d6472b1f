#include "cli/game_end_text.h"

namespace quorvane {

std::string GameEndText(int result, Engine::WinMethod method) {
    if (result != Engine::RESULT_WHITE_WINS && result != Engine::RESULT_BLACK_WINS) {
        return "drawn, neither side can move";
    }
    const std::string winner = result == Engine::RESULT_WHITE_WINS ? "White" : "Black";
    switch (method) {
        case Engine::WinMethod::ELIMINATION:
            return winner + " wins by capturing every enemy pawn";
        case Engine::WinMethod::LAST_RANK_REACHED:
            return winner + " wins by reaching the last rank";
        case Engine::WinMethod::NO_MOVES:
        case Engine::WinMethod::NONE:
            break;
    }
    return winner + " wins because the other side cannot move";
}

}  // namespace quorvane
