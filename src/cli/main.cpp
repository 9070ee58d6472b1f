#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace {

// One line per command: name, usage, summary, function.
constexpr quorvane::Command kCommands[] = {
    {"perft", "perft DEPTH [POSITION] [--outcomes]",
     "count the move sequences of DEPTH (1-20) moves from POSITION (default: the start); "
     "--outcomes sorts the final positions by result",
     &quorvane::RunPerft},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorvane::RunCommandLine(kCommands, args, std::cin, std::cout, std::cerr);
}
