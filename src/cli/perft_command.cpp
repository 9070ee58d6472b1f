/*
 * Counts the move tree below a position to a given depth and prints the node total and rate, with
 * counts per root move and per outcome on request. The arguments are read into a request first,
 * and nothing is counted if that fails. Shallow counts run straight through, while those from
 * kProgressDepth on take a path that reports progress and can be interrupted; both fill the same
 * Count for printing. Results go to `out`, progress and problems to `err`, so the output can be
 * piped.
 */
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string_view>
#include <thread>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/game_end_text.h"
#include "cli/interrupt.h"
#include "rules/engine.h"
#include "rules/parallel_perft.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

// A limit that --force does not lift: it only opens the depths from 9 to 20.
constexpr int kMaxDepth = 20;
constexpr int kMaxThreads = 1024;
// Deeper counts take many minutes or more: they need --force.
constexpr int kMaxDepthUnforced = 8;
// From this depth on progress per root move goes to stderr, and Ctrl-C ends the count.
constexpr int kProgressDepth = 8;

struct PerftRequest {
    int depth = 0;
    BoardState position;
    bool outcomes = false;
    bool divide = false;
    bool force = false;
    int threads = 1;
};

using Seconds = std::chrono::duration<double>;

// hardware_concurrency() returns 0 when the number is unknown; the clamp makes that 1 and keeps
// the default inside the range that --threads accepts.
int DefaultThreads() {
    return static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1U, static_cast<unsigned>(kMaxThreads)));
}

// Takes the options out of `args` into `request` and leaves the positional arguments in
// `positional`; false after writing the one line naming the problem.
bool ReadOptions(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request,
                 std::vector<std::string>& positional) {
    // Options may stand before, between or after the positional arguments, and a repeated
    // --threads takes the last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--outcomes") {
            request.outcomes = true;
        } else if (arg == "--divide") {
            request.divide = true;
        } else if (arg == "--force") {
            request.force = true;
        } else if (arg == "--threads") {
            // The bounds test comes first, so a trailing --threads ends in the same error as a bad
            // number; only the bad number has text to quote.
            const std::optional<int> threads =
                i + 1 < args.size() ? ParseWholeNumber(args[i + 1], 1, kMaxThreads) : std::nullopt;
            if (!threads) {
                err << "perft: --threads needs a whole number from 1 to " << kMaxThreads;
                if (i + 1 < args.size()) {
                    err << ", not " << Quoted(args[i + 1]);
                }
                err << '\n';
                return false;
            }
            request.threads = *threads;
            // Steps over the number, which would otherwise be read as a positional argument.
            ++i;
        } else if (arg.starts_with("--")) {
            err << "perft: unknown option " << Quoted(arg) << '\n';
            return false;
        } else {
            // Whatever lacks a leading "--" lands here, a single "-" included, and is left for
            // ReadDepthAndPosition to judge.
            positional.push_back(args[i]);
        }
    }
    return true;
}

// Fills `request` or writes the one line naming the problem.
bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request) {
    // Set before the options are read, so that --threads overrides it.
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
    // Depth 8 passes without --force although it already takes the progress path; depth 9 is the
    // first to be refused.
    if (read->depth > kMaxDepthUnforced && !request.force) {
        err << "perft: depth " << read->depth
            << " can take many minutes; add --force to run it anyway\n";
        return false;
    }
    request.depth = read->depth;
    request.position = read->position;
    return true;
}

// Only CountDeep sets `rootMoves` and `interrupted`. The shallow path leaves them at 0 and false,
// and PrintReport reads `rootMoves` only for an interrupted count.
struct Count {
    PerftReport report;
    std::size_t rootMoves = 0;
    bool interrupted = false;
};

// One count over every thread, each root move reported on `err` as soon as everything below it
// is counted; Ctrl-C stops handing out work, so it is heard within a subtree's time.
Count CountDeep(const PerftRequest& request, std::ostream& err) {
    Count count;
    Engine engine;
    engine.SetBoard(request.position);
    // A finished game returns the count untouched, before a watcher thread starts; RunPerft has
    // already printed how the game ended.
    if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return count;
    }
    count.rootMoves = static_cast<std::size_t>(engine.CountAllMoves(request.position.BlacksTurn));
    const auto start = std::chrono::steady_clock::now();
    std::stop_source stop;
    // Lives until the function returns, so Ctrl-C is heard during the whole run. Its copy of the
    // source shares the stop state behind the token below.
    const InterruptWatch interruptWatch(stop);
    PerftWatch watch;
    watch.stop = stop.get_token();
    // The callback borrows `count`, `start` and `err`, so `rootMoves` must be filled in before the
    // run starts.
    watch.onRootMoveDone = [&](std::size_t finished, const PerftDivision& division) {
        const Seconds elapsed = std::chrono::steady_clock::now() - start;
        err << "perft: " << finished << "/" << count.rootMoves << ' ' << division.move.Label()
            << ": " << division.nodes << " (" << std::fixed << std::setprecision(1)
            << elapsed.count() << " s)\n"
            << std::defaultfloat;
    };
    ParallelPerftReport report = ParallelPerft::Run(request.position, request.depth,
                                                    request.threads, request.outcomes, watch);
    // Read before the report is moved from. Using the report instead of the interrupt flag keeps a
    // count that finished anyway from being labelled partial.
    count.interrupted = !report.complete;
    count.report = std::move(report);
    return count;
}

// `seconds` must be above zero, since it divides the node count: 3000000 nodes in 1.5 s give
// 2000000 nodes/s.
void PrintReport(const Count& count, const PerftRequest& request, double seconds,
                 std::ostream& out) {
    const PerftReport& report = count.report;
    if (request.divide) {
        for (const PerftDivision& division : report.divisions) {
            out << division.move.Label() << ": " << division.nodes << '\n';
        }
    }
    out << "nodes: " << report.nodes;
    if (count.interrupted) {
        out << " (partial: interrupted after " << report.divisions.size() << " of "
            << count.rootMoves << " root moves)";
    }
    out << '\n';
    if (request.outcomes) {
        for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
            out << "outcome " << ToString(static_cast<PerftOutcome>(i)) << ": "
                << report.outcomes[i] << (count.interrupted ? " (partial)" : "") << '\n';
        }
    }
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(report.nodes) / seconds);
    // Saved because std::fixed would otherwise stick to the caller's stream.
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
    // An ended position is announced but does not end the command: the count and its report still
    // follow. GameOver() has to run first, as it leaves behind the win method that the text needs.
    if (const int result = engine.GameOver(); result != Engine::RESULT_GAME_NOT_OVER) {
        out << "game over: " << GameEndText(result, engine.winMethod) << '\n';
    }
    const auto start = std::chrono::steady_clock::now();
    Count count;
    if (request.depth >= kProgressDepth) {
        count = CountDeep(request, err);
    } else {
        count.report =
            ParallelPerft::Run(request.position, request.depth, request.threads, request.outcomes);
    }
    const Seconds elapsed = std::chrono::steady_clock::now() - start;
    // A clock tick of at least a nanosecond keeps the rate finite.
    PrintReport(count, request, std::max(elapsed.count(), 1e-9), out);
    return count.interrupted ? kExitInterrupted : kExitOk;
}

}  // namespace quorvane
