/*
 * Searches one position to a fixed depth and prints the chosen move with its score, node count and
 * time. The arguments are read in stages: the seed is taken out with its value, the remaining
 * options are checked, and what is left is the depth and the position. The engine is then set to
 * that position and lists the moves, which are handed to an AI player for the search. Bad
 * arguments and finished games stop the command before the search.
 */
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>

#include "ai/ai_player.h"
#include "ai/profile_custom.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/game_end_text.h"
#include "cli/text_board.h"
#include "rules/engine.h"

namespace quorvane {
namespace {

constexpr int kMaxDepth = 10;
// Deeper searches of the plain negamax take minutes or more: they need --force.
constexpr int kMaxDepthUnforced = 8;
// The hard level's table, whatever the depth.
constexpr int kTableSize = 10000;

struct BestMoveRequest {
    int depth = 0;
    BoardState position;
    // Left empty without --seed, and passed on to the player in that state.
    std::optional<std::uint64_t> seed;
    bool force = false;
};

// Removes "--seed N" from the arguments; false after writing the problem to `err`.
bool TakeSeed(std::vector<std::string>& args, std::ostream& err, BestMoveRequest& request) {
    // Goes through the whole list, so a repeated --seed is removed too and the last value counts.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--seed") {
            continue;
        }
        if (i + 1 == args.size()) {
            err << "bestmove: --seed needs a value\n";
            return false;
        }
        request.seed = ReadSeed(args[i + 1], "bestmove", err);
        if (!request.seed) {
            return false;
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // The next word has moved into this index, so it must be looked at again. At index 0 this
        // wraps round to the largest value, and the loop's ++i brings it back to 0.
        --i;
    }
    return true;
}

// Takes its own copy of the arguments, because TakeSeed erases words from it.
bool ReadRequest(std::vector<std::string> args, std::ostream& err, BestMoveRequest& request) {
    // Has to run before SplitOptions, which would put the seed's value among the positional words:
    // in "5 --seed 7" the 7 would be read as the position.
    if (!TakeSeed(args, err, request)) {
        return false;
    }
    const SplitArguments split = SplitOptions(args);
    for (const std::string& option : split.options) {
        if (option != "--force") {
            err << "bestmove: unknown option " << Quoted(option) << '\n';
            return false;
        }
        request.force = true;
    }
    const std::optional<DepthAndPosition> read =
        ReadDepthAndPosition(split.positional, "bestmove", kMaxDepth, err);
    if (!read) {
        return false;
    }
    // Depths 9 and 10 are valid but need --force; 11 has already been refused by
    // ReadDepthAndPosition, with or without it.
    if (read->depth > kMaxDepthUnforced && !request.force) {
        err << "bestmove: depth " << read->depth
            << " can take many minutes; add --force to run it anyway\n";
        return false;
    }
    request.depth = read->depth;
    request.position = read->position;
    return true;
}

}  // namespace

int RunBestMove(const std::vector<std::string>& args, std::istream& /*in*/, std::ostream& out,
                std::ostream& err) {
    BestMoveRequest request;
    if (!ReadRequest(args, err, request)) {
        return kExitUsage;
    }
    Engine engine;
    engine.SetBoard(request.position);
    const bool black = request.position.BlacksTurn;
    const std::vector<Move> moves = engine.GetAllMoves(black);
    // Either sign is enough to stop: no move for the side to move, or a result other than "not
    // over". The search below therefore gets at least one move.
    if (const int result = engine.GameOver();
        moves.empty() || result != Engine::RESULT_GAME_NOT_OVER) {
        err << "bestmove: the game in this position is already over: "
            << GameEndText(result, engine.winMethod) << '\n';
        return kExitUsage;
    }
    AIPlayer player(Player::PlayerNum::TWO, Player::PlayerType::AI, black, engine,
                    std::make_unique<ProfileCustom>(engine, request.depth, kTableSize),
                    request.seed);
    // A steady clock, so a change of the system time during the search cannot distort the measured
    // time.
    const auto start = std::chrono::steady_clock::now();
    const ScoredMove best = player.FindBestScored(moves);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    // std::fixed stays set on a stream after use, so the caller's format flags are saved here and
    // put back after the line.
    const std::ios_base::fmtflags flags = out.flags();
    out << "move " << TextBoard::MoveText(*best.move) << " score " << best.score << " nodes "
        << player.Nodes() << " time " << std::fixed << std::setprecision(3) << elapsed.count()
        << " ms\n";
    out.flags(flags);
    return kExitOk;
}

}  // namespace quorvane
