#pragma once
// The user's answer for one consent identifier, with the values the settings store keeps.

namespace quorvane {

enum class ConsentState : int {
    NotAnswered = 0,
    No = 1,
    Yes = 2,
};

}  // namespace quorvane
