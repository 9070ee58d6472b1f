#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "rules/engine.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

constexpr int kMaxDepth = 20;

struct PerftRequest {
    int depth = 0;
    BoardState position;
    bool outcomes = false;
};

// Fills `request` or writes the one line naming the problem.
bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request) {
    const SplitArguments split = SplitOptions(args);
    for (const std::string& option : split.options) {
        if (option != "--outcomes") {
            err << "perft: unknown option '" << option << "'\n";
            return false;
        }
        request.outcomes = true;
    }
    const std::optional<DepthAndPosition> read =
        ReadDepthAndPosition(split.positional, "perft", kMaxDepth, err);
    if (!read) {
        return false;
    }
    request.depth = read->depth;
    request.position = read->position;
    return true;
}

void PrintReport(const PerftReport& report, bool outcomes, double seconds, std::ostream& out) {
    for (const PerftDivision& division : report.divisions) {
        out << division.move.Label() << ": " << division.nodes << '\n';
    }
    out << "nodes: " << report.nodes << '\n';
    if (outcomes) {
        for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
            out << "outcome " << ToString(static_cast<PerftOutcome>(i)) << ": "
                << report.outcomes[i] << '\n';
        }
    }
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(report.nodes) / seconds);
    const std::ios_base::fmtflags flags = out.flags();
    out << "time: " << std::fixed << std::setprecision(3) << seconds << " s, " << rate
        << " nodes/s\n";
    out.flags(flags);
}

}  // namespace

int RunPerft(const std::vector<std::string>& args, std::istream& /*in*/, std::ostream& out,
             std::ostream& err) {
    PerftRequest request;
    if (!ReadRequest(args, err, request)) {
        return kExitUsage;
    }
    Engine engine;
    engine.SetBoard(request.position);
    Perft perft(engine);
    const auto start = std::chrono::steady_clock::now();
    const PerftReport report = perft.Divide(request.depth, request.outcomes);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // A clock tick of at least a nanosecond keeps the rate finite.
    PrintReport(report, request.outcomes, std::max(elapsed.count(), 1e-9), out);
    return kExitOk;
}

}  // namespace quorvane
