/*
 * Runs one UCI session over the given streams until it ends; any argument is refused with the
 * usage exit code before a session is built.
 */
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/uci_session.h"

namespace quorvane {

int RunUci(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (!args.empty()) {
        err << "uci: takes no arguments, not " << Quoted(args[0]) << '\n';
        return kExitUsage;
    }
    UciSession session(in, out);
    session.Run();
    return kExitOk;
}

}  // namespace quorvane
