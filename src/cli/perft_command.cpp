#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/game_end_text.h"
#include "cli/interrupt.h"
#include "rules/engine.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

constexpr int kMaxDepth = 20;
// Deeper counts take minutes or more: they need --force.
constexpr int kMaxDepthUnforced = 8;
// From this depth on, progress per root move goes to stderr.
constexpr int kProgressDepth = 8;
// Subtrees this deep are counted in one go; above them the tree is split so that Ctrl-C is
// heard within a fraction of a second.
constexpr int kChunkDepth = 6;

struct PerftRequest {
    int depth = 0;
    BoardState position;
    bool outcomes = false;
    bool force = false;
};

using Seconds = std::chrono::duration<double>;

// Fills `request` or writes the one line naming the problem.
bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, PerftRequest& request) {
    const SplitArguments split = SplitOptions(args);
    for (const std::string& option : split.options) {
        if (option == "--outcomes") {
            request.outcomes = true;
        } else if (option == "--force") {
            request.force = true;
        } else {
            err << "perft: unknown option " << Quoted(option) << '\n';
            return false;
        }
    }
    const std::optional<DepthAndPosition> read =
        ReadDepthAndPosition(split.positional, "perft", kMaxDepth, err);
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
bool CountSplit(Engine& engine, int depth, bool outcomes, PerftReport& total) {
    if (depth <= kChunkDepth) {
        Perft perft(engine);
        Add(perft.Divide(depth, outcomes), total);
        return !Interrupt::Requested();
    }
    if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return true;
    }
    for (const Move& move : engine.GetAllMoves(engine.GetBoardState().BlacksTurn)) {
        const bool open = engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER;
        const bool finished = !open || CountSplit(engine, depth - 1, outcomes, total);
        engine.UndoMove();
        if (!finished) {
            return false;
        }
    }
    return true;
}

struct Division {
    PerftReport report;
    std::size_t rootMoves = 0;
    bool interrupted = false;
};

Division Divide(Engine& engine, const PerftRequest& request, std::ostream& err) {
    Division division;
    if (request.depth == 1) {
        Perft perft(engine);
        division.report = perft.Divide(1, request.outcomes);
        division.rootMoves = division.report.divisions.size();
        return division;
    }
    const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
    division.rootMoves = moves.size();
    const auto start = std::chrono::steady_clock::now();
    for (const Move& move : moves) {
        PerftReport below;
        const bool open = engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER;
        const bool finished =
            !open || CountSplit(engine, request.depth - 1, request.outcomes, below);
        engine.UndoMove();
        if (!finished) {
            division.interrupted = true;
            break;
        }
        division.report.divisions.push_back({move, below.nodes});
        Add(below, division.report);
        if (request.depth >= kProgressDepth) {
            const Seconds elapsed = std::chrono::steady_clock::now() - start;
            err << "perft: " << division.report.divisions.size() << "/" << moves.size() << ' '
                << move.Label() << ": " << below.nodes << " (" << std::fixed << std::setprecision(1)
                << elapsed.count() << " s)\n"
                << std::defaultfloat;
        }
    }
    return division;
}

void PrintReport(const Division& division, bool outcomes, double seconds, std::ostream& out) {
    const PerftReport& report = division.report;
    for (const PerftDivision& d : report.divisions) {
        out << d.move.Label() << ": " << d.nodes << '\n';
    }
    out << "nodes: " << report.nodes;
    if (division.interrupted) {
        out << " (partial: interrupted after " << report.divisions.size() << " of "
            << division.rootMoves << " root moves)";
    }
    out << '\n';
    if (outcomes) {
        for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
            out << "outcome " << ToString(static_cast<PerftOutcome>(i)) << ": "
                << report.outcomes[i] << (division.interrupted ? " (partial)" : "") << '\n';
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
    const int result = engine.GameOver();
    if (result != Engine::RESULT_GAME_NOT_OVER) {
        out << "game over: " << GameEndText(result, engine.winMethod) << '\n';
    }
    const auto start = std::chrono::steady_clock::now();
    const Division division = Divide(engine, request, err);
    const Seconds elapsed = std::chrono::steady_clock::now() - start;
    // A clock tick of at least a nanosecond keeps the rate finite.
    PrintReport(division, request.outcomes, std::max(elapsed.count(), 1e-9), out);
    return division.interrupted ? kExitInterrupted : kExitOk;
}

}  // namespace quorvane
