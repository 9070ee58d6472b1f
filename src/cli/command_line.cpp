/*
 * Picks a command from a table by the first argument, runs it with the remaining ones and returns
 * its exit status. Requests for help are answered here, before a command runs, with text wrapped
 * from the table's own entries. Errors in the choice of a command and exceptions thrown by it
 * become one line on the error stream. The table is passed in by the caller, so nothing here
 * depends on which commands exist.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "cli/arguments.h"

namespace quorvane {
namespace {

constexpr std::string_view kProgram = "quorvane-cli";
constexpr std::size_t kHelpWidth = 79;

// The match is exact and the first entry wins. The result points into the caller's table and is
// valid only as long as that is; null means there is no such command.
const Command* Find(std::span<const Command> commands, std::string_view name) {
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [name](const Command& c) { return c.name == name; });
    return it == commands.end() ? nullptr : &*it;
}

// Words of `text` on lines of at most kHelpWidth columns, each starting with `indent`.
std::string Wrapped(std::string_view text, std::string_view indent) {
    std::string wrapped;
    std::string line(indent);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(start, end - start);
        // The extra 1 is the space before the word: a line of 70 columns takes a word of 8 (79)
        // but not one of 9 (80). A line holding only its indent is never broken, so a word too
        // long for the width gets a line of its own instead of an empty line before it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kHelpWidth) {
            wrapped += line + '\n';
            line = indent;
        }
        if (line.size() > indent.size()) {
            line += ' ';
        }
        line += word;
        // Steps over the space; after the last word this passes the end of the text and ends the
        // loop.
        start = end + 1;
    }
    return wrapped + line + '\n';
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << Wrapped("Usage: " + std::string(kProgram) + ' ' + std::string(command.usage), "")
        << Wrapped(command.summary, "  ");
}

}  // namespace

void PrintHelp(std::span<const Command> commands, std::ostream& out) {
    out << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& command : commands) {
        out << Wrapped(command.usage, "  ") << Wrapped(command.summary, "      ");
    }
    out << "\nA POSITION is written as ranks 8 to 1 separated by '/' (P a white pawn, p a\n"
           "black pawn, 1-8 a run of empty squares), then w or b for the side to move, then\n"
           "the en-passant square or -. The start is: 8/pppppppp/8/8/8/8/PPPPPPPP/8 w -\n"
           "\nExit status: 0 success, 1 failure, 2 bad input, 130 interrupted (Ctrl-C).\n";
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
        err << kProgram << ": unknown command " << Quoted(args[0]) << " (try " << kProgram
            << " --help)\n";
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Found anywhere after the command's name, --help wins over the other arguments, which are
    // then not checked at all.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    try {
        return command->run(rest, in, out, err);
    } catch (const std::exception& e) {
        // Escaped first and cut to 160 characters afterwards, so a message with line breaks still
        // takes one line.
        err << kProgram << ' ' << command->name << ": " << Escaped(e.what()).substr(0, 160) << '\n';
        return kExitFailure;
    }
}

}  // namespace quorvane
