#include <algorithm>
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "rules/parallel_perft.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

constexpr int kMaxDepth = 20;
constexpr int kMaxThreads = 1024;

struct PerftRequest {
    int depth = 0;
    BoardState position;
    bool outcomes = false;
    bool divide = false;
    int threads = 1;
};

int DefaultThreads() {
    return static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1U, static_cast<unsigned>(kMaxThreads)));
}

// Takes the options out of `args` into `request` and leaves the positional arguments in
// `positional`; false after writing the one line naming the problem.
bool ReadOptions(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request,
                 std::vector<std::string>& positional) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--outcomes") {
            request.outcomes = true;
        } else if (arg == "--divide") {
            request.divide = true;
        } else if (arg == "--threads") {
            const std::optional<int> threads =
                i + 1 < args.size() ? ParseWholeNumber(args[i + 1], 1, kMaxThreads) : std::nullopt;
            if (!threads) {
                err << "perft: --threads needs a whole number from 1 to " << kMaxThreads;
                if (i + 1 < args.size()) {
                    err << ", not '" << args[i + 1] << "'";
                }
                err << '\n';
                return false;
            }
            request.threads = *threads;
            ++i;
        } else if (arg.starts_with("--")) {
            err << "perft: unknown option '" << arg << "'\n";
            return false;
        } else {
            positional.push_back(args[i]);
        }
    }
    return true;
}

// Fills `request` or writes the one line naming the problem.
bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request) {
    request.threads = DefaultThreads();
    std::vector<std::string> positional;
    if (!ReadOptions(args, err, request, positional)) {
        return false;
    }
    const std::optional<DepthAndPosition> read =
        ReadDepthAndPosition(positional, "perft", kMaxDepth, err);
    if (!read) {
        return false;
    }
    request.depth = read->depth;
    request.position = read->position;
    return true;
}

void PrintReport(const PerftReport& report, const PerftRequest& request, double seconds,
                 std::ostream& out) {
    if (request.divide) {
        for (const PerftDivision& division : report.divisions) {
            out << division.move.Label() << ": " << division.nodes << '\n';
        }
    }
    out << "nodes: " << report.nodes << '\n';
    if (request.outcomes) {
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
    const auto start = std::chrono::steady_clock::now();
    const PerftReport report =
        ParallelPerft::Run(request.position, request.depth, request.threads, request.outcomes);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // A clock tick of at least a nanosecond keeps the rate finite.
    PrintReport(report, request, std::max(elapsed.count(), 1e-9), out);
    return kExitOk;
}

}  // namespace quorvane
