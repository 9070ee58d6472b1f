#pragma once
// The terminal program's commands, one entry each: name, usage, summary, function.

#include <span>

#include "cli/command_line.h"

namespace quorvane {

[[nodiscard]] std::span<const Command> AllCommands();

}  // namespace quorvane
