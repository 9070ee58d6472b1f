#include "cli/command_line.h"

#include <algorithm>
#include <exception>
#include <ostream>

namespace quorvane {
namespace {

constexpr std::string_view kProgram = "quorvane-cli";

const Command* Find(std::span<const Command> commands, std::string_view name) {
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [name](const Command& c) { return c.name == name; });
    return it == commands.end() ? nullptr : &*it;
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: " << kProgram << ' ' << command.usage << "\n  " << command.summary << '\n';
}

}  // namespace

void PrintHelp(std::span<const Command> commands, std::ostream& out) {
    std::size_t width = 0;
    for (const Command& command : commands) {
        width = std::max(width, command.usage.size());
    }
    out << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& command : commands) {
        out << "  " << command.usage << std::string(width - command.usage.size() + 2, ' ')
            << command.summary << '\n';
    }
    out << "\nA POSITION is written as ranks 8 to 1 separated by '/' (P a white pawn, p a black\n"
           "pawn, 1-8 a run of empty squares), then w or b for the side to move, then the\n"
           "en-passant square or -. The start is: 8/pppppppp/8/8/8/8/PPPPPPPP/8 w -\n"
           "\nExit status: 0 success, 2 bad input.\n";
}

int RunCommandLine(std::span<const Command> commands, const std::vector<std::string>& args,
                   std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kProgram << ": no command given (try " << kProgram << " --help)\n";
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(commands, out);
        return kExitOk;
    }
    const Command* command = Find(commands, args[0]);
    if (command == nullptr) {
        err << kProgram << ": unknown command '" << args[0] << "' (try " << kProgram
            << " --help)\n";
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    try {
        return command->run(rest, in, out, err);
    } catch (const std::exception& e) {
        err << kProgram << ' ' << command->name << ": " << e.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace quorvane
