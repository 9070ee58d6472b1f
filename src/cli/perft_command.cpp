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
#include "cli/game_end_text.h"
#include "cli/interrupt.h"
#include "rules/engine.h"
#include "rules/parallel_perft.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

constexpr int kMaxDepth = 20;
constexpr int kMaxThreads = 1024;
// Deeper counts take many minutes or more: they need --force.
constexpr int kMaxDepthUnforced = 8;
// From this depth on the count goes root move by root move, with progress on stderr, and below
// the root in chunks small enough that Ctrl-C is heard within a fraction of a second.
constexpr int kProgressDepth = 8;
constexpr int kChunkDepth = 6;

struct PerftRequest {
    int depth = 0;
    BoardState position;
    bool outcomes = false;
    bool divide = false;
    bool force = false;
    int threads = 1;
};

using Seconds = std::chrono::duration<double>;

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
        } else if (arg == "--force") {
            request.force = true;
        } else if (arg == "--threads") {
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
            ++i;
        } else if (arg.starts_with("--")) {
            err << "perft: unknown option " << Quoted(arg) << '\n';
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
    if (read->depth > kMaxDepthUnforced && !request.force) {
        err << "perft: depth " << read->depth
            << " can take many minutes; add --force to run it anyway\n";
        return false;
    }
    request.depth = read->depth;
    request.position = read->position;
    return true;
}

void Add(const PerftReport& part, PerftReport& total) {
    total.nodes += part.nodes;
    for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
        total.outcomes[i] += part.outcomes[i];
    }
}

// Counts `depth` plies below the engine's position into `total`; false once interrupted.
bool CountInChunks(Engine& engine, int depth, const PerftRequest& request, PerftReport& total) {
    if (depth <= kChunkDepth) {
        Add(ParallelPerft::Run(engine.GetBoardState(), depth, request.threads, request.outcomes),
            total);
        return !Interrupt::Requested();
    }
    if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return true;
    }
    for (const Move& move : engine.GetAllMoves(engine.GetBoardState().BlacksTurn)) {
        const bool open = engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER;
        const bool finished = !open || CountInChunks(engine, depth - 1, request, total);
        engine.UndoMove();
        if (!finished) {
            return false;
        }
    }
    return true;
}

struct Count {
    PerftReport report;
    std::size_t rootMoves = 0;
    bool interrupted = false;
};

// Root move by root move, each reported on `err` as it completes.
Count CountDeep(const PerftRequest& request, std::ostream& err) {
    Count count;
    Engine engine;
    engine.SetBoard(request.position);
    if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return count;
    }
    const std::vector<Move> moves = engine.GetAllMoves(request.position.BlacksTurn);
    count.rootMoves = moves.size();
    const auto start = std::chrono::steady_clock::now();
    for (const Move& move : moves) {
        PerftReport below;
        const bool open = engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER;
        const bool finished = !open || CountInChunks(engine, request.depth - 1, request, below);
        engine.UndoMove();
        if (!finished) {
            count.interrupted = true;
            break;
        }
        count.report.divisions.push_back({move, below.nodes});
        Add(below, count.report);
        const Seconds elapsed = std::chrono::steady_clock::now() - start;
        err << "perft: " << count.report.divisions.size() << "/" << moves.size() << ' '
            << move.Label() << ": " << below.nodes << " (" << std::fixed << std::setprecision(1)
            << elapsed.count() << " s)\n"
            << std::defaultfloat;
    }
    return count;
}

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
