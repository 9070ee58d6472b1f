#pragma once
// How a game ended, in words for the terminal ("White wins by reaching the last rank").

#include <string>

#include "rules/engine.h"

namespace quorvane {

// `result` is a finished GameOver result, `method` the win method it left behind.
[[nodiscard]] std::string GameEndText(int result, Engine::WinMethod method);

}  // namespace quorvane
