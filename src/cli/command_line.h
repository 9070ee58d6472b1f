#pragma once
// Dispatch of the terminal program's arguments to a table of commands, and the help text built
// from that table (one line per command).

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace quorvane {

struct Command {
    std::string_view name;
    std::string_view usage;    // e.g. "perft DEPTH [POSITION] [--outcomes]"
    std::string_view summary;  // one line
    CommandFunction run;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The help text listing `commands`.
void PrintHelp(std::span<const Command> commands, std::ostream& out);

// Runs the command named by args[0] with the rest. "--help" alone (or after a command name)
// prints help and returns 0; no command or an unknown one writes one line to `err` and returns
// kExitUsage. An exception escaping a command is reported on `err` as kExitFailure.
int RunCommandLine(std::span<const Command> commands, const std::vector<std::string>& args,
                   std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quorvane
