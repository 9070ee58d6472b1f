/*
 * Runs the expert search on one position from the command line and prints its progress and its
 * chosen move. The arguments are first read into one AnalyseRequest, whose limits, seed and
 * position then drive the search. A bad argument or a finished game ends the command with a
 * message on the error stream before the search starts. During the search a callback writes one
 * line per iteration, and the best move follows once the search returns. Moves inside the engine
 * do not carry the mover's colour, so the side to move is passed along wherever one is printed.
 */
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "ai/expert/expert_score.h"
#include "ai/expert/expert_search.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/text_board.h"

namespace quorvane {
namespace {

constexpr std::int64_t kDefaultMovetime = 1000;
constexpr int kMaxMovetime = 24 * 3600 * 1000;
// Must stay within int, because ParseWholeNumber takes its bounds and returns its result as int.
constexpr int kMaxNodes = 2000000000;

struct AnalyseRequest {
    BoardState position;
    SearchLimits limits;
    std::uint64_t seed = 0;
};

// Stores one of the three search limits. The caller has already filtered the names and handled
// --seed, so a name that is neither --depth nor --nodes is --movetime. The range is checked before
// the clash with an earlier limit, so a bad number is the problem reported first.
bool ReadLimit(const OptionValue& option, std::ostream& err, AnalyseRequest& request) {
    const bool depth = option.name == "--depth";
    const int max =
        depth ? SearchWorker::kMaxDepth : (option.name == "--nodes" ? kMaxNodes : kMaxMovetime);
    const std::optional<int> value = ParseWholeNumber(option.value, 1, max);
    if (!value) {
        err << "analyse: " << option.name << " needs a whole number from 1 to " << max << ", not "
            << Quoted(option.value) << '\n';
        return false;
    }
    // Anything set here came from an earlier option, so giving the same limit twice is refused as
    // well.
    if (request.limits.depth || request.limits.nodes || request.limits.movetime) {
        err << "analyse: give only one of --movetime, --nodes and --depth\n";
        return false;
    }
    if (depth) {
        request.limits.depth = *value;
    } else if (option.name == "--nodes") {
        request.limits.nodes = static_cast<std::uint64_t>(*value);
    } else {
        request.limits.movetime = *value;
    }
    return true;
}

// Fills the request from the arguments, or returns false once the helper that found the problem
// has written its message. The position has to come before the options: in "--depth 5 8/8" the
// last word is taken for an option name and refused.
bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, AnalyseRequest& request) {
    // Options come in pairs; everything before the first option is the position.
    std::size_t firstOption = 0;
    while (firstOption < args.size() && !args[firstOption].starts_with("--")) {
        ++firstOption;
    }
    const std::vector<std::string> positional(
        args.begin(), args.begin() + static_cast<std::ptrdiff_t>(firstOption));
    const std::vector<std::string> options(args.begin() + static_cast<std::ptrdiff_t>(firstOption),
                                           args.end());
    const auto pairs =
        ReadOptionPairs(options, "analyse", {"--movetime", "--nodes", "--depth", "--seed"}, err);
    if (!pairs) {
        return false;
    }
    // A repeated --seed overwrites the earlier one, while a second limit is an error.
    for (const OptionValue& option : *pairs) {
        if (option.name == "--seed") {
            const std::optional<std::uint64_t> seed = ReadSeed(option.value, "analyse", err);
            if (!seed) {
                return false;
            }
            request.seed = *seed;
        } else if (!ReadLimit(option, err, request)) {
            return false;
        }
    }
    // The default applies only when no limit was given, so --depth or --nodes runs without a time
    // limit being set here.
    if (!request.limits.depth && !request.limits.nodes && !request.limits.movetime) {
        request.limits.movetime = kDefaultMovetime;
    }
    // Read after the options, so when both are wrong the option's problem is the one reported.
    const std::optional<BoardState> position = ReadPosition(positional, 0, "analyse", err);
    if (!position) {
        return false;
    }
    request.position = *position;
    return true;
}

// A proven score is shown as a distance in the moves of the side to move, not in plies. A win in 5
// plies takes that side's 1st, 3rd and 5th ply, so (5 + 1) / 2 gives 3 moves; a loss in 4 plies
// leaves it 4 / 2 = 2 moves.
std::string ScoreText(int score) {
    namespace S = expert_score;
    if (!S::IsProven(score)) {
        return std::to_string(score);
    }
    const int plies = S::PliesToEnd(score);
    return score > 0 ? "win in " + std::to_string((plies + 1) / 2)
                     : "loss in " + std::to_string(plies / 2);
}

std::string PvText(const std::vector<ExpertMove>& pv, bool blackToMove) {
    std::string text;
    // The line alternates between the sides, so the colour flips after each move; starting with
    // the wrong one would convert every move in the line for the wrong side.
    bool black = blackToMove;
    for (const ExpertMove move : pv) {
        if (!text.empty()) {
            text += ' ';
        }
        text += TextBoard::MoveText(move.ToMove(black));
        black = !black;
    }
    return text;
}

void PrintIteration(const SearchIteration& it, bool blackToMove, std::ostream& out) {
    // The floor of 0.001 ms keeps the division below from dividing by zero on an iteration too
    // short to measure. For example, 500 nodes in 250 ms are 0.25 s and give 2000 nodes per
    // second.
    const double seconds = std::max(it.milliseconds, 0.001) / 1000.0;
    out << "depth " << it.depth << " score " << ScoreText(it.score) << " nodes " << it.nodes
        << " nps " << static_cast<std::uint64_t>(static_cast<double>(it.nodes) / seconds)
        << " time " << static_cast<std::int64_t>(std::llround(it.milliseconds)) << " pv "
        << PvText(it.pv, blackToMove) << '\n'
        << std::flush;
}

std::string_view EndText(ExpertOutcome outcome) {
    switch (outcome) {
        case ExpertOutcome::WHITE_WINS:
            return "White has won";
        case ExpertOutcome::BLACK_WINS:
            return "Black has won";
        case ExpertOutcome::DRAWN:
            return "drawn: neither side can move";
        case ExpertOutcome::NOT_OVER:
            break;
    }
    return "";
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& args, std::istream& /*in*/, std::ostream& out,
               std::ostream& err) {
    AnalyseRequest request;
    if (!ReadRequest(args, err, request)) {
        return kExitUsage;
    }
    const ExpertPosition root(request.position);
    // Refused before the search, since a finished game has no best move to print.
    if (root.Outcome() != ExpertOutcome::NOT_OVER) {
        err << "analyse: the game in this position is over (" << EndText(root.Outcome()) << ")\n";
        return kExitUsage;
    }
    ExpertSearch search;
    search.SetSeed(request.seed);
    // Shared by the watch, which is given the source, and the search, which gets its token. It is
    // declared before the watch and therefore outlives it.
    std::stop_source stop;
    const InterruptWatch watch(stop);
    const bool black = root.BlackToMove();
    const SearchResult result = search.Search(
        root, request.limits,
        [&out, black](const SearchIteration& it) { PrintIteration(it, black, out); },
        stop.get_token());
    // An interrupted search still prints its best move, marked as such, and differs from a full
    // run in its exit status.
    const bool interrupted = Interrupt::Requested();
    out << "bestmove " << TextBoard::MoveText(result.best.ToMove(black))
        << (interrupted ? " (interrupted)" : "") << '\n';
    return interrupted ? kExitInterrupted : kExitOk;
}

}  // namespace quorvane
