/*
 * Turns one command call into plain values, its status and everything it wrote to either stream,
 * so that tests can compare them or split them with Lines.
 */
#pragma once
// Runs a terminal command on string streams, as the tests of every command do.

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace quorvane::cli_testing {

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

inline CommandResult RunOnStrings(CommandFunction command, const std::vector<std::string>& args,
                                  const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A closing newline adds no empty line, but blank lines between others are kept: "a\n\nb\n" gives
// three.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace quorvane::cli_testing
