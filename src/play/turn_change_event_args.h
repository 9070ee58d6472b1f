/*
 * Plain data for a turn change: a flag and status text.
 */
#pragma once

#include <string>

namespace quorvane {

struct TurnChangeEventArgs {
    bool isAIsTurn = false;
    std::string statusText;
};

}  // namespace quorvane
