/*
 * Plays a series of games between two computer levels and prints wins, draws, move counts and
 * thinking times for each side. Each game gets a fresh engine and two fresh players; PlayOneGame
 * books the timings in the shared Tally while the game runs, and Count books the result once it
 * has ended. Interrupts are checked between games only, so a game that has started is finished and
 * counted. One progress line per game goes to `err`, and the table goes to `out` at the end, even
 * after an interrupt.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "ai/ai_player.h"
#include "ai/difficulty.h"
#include "ai/profile.h"
#include "ai/split_mix.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "rules/engine.h"
#include "rules/game_outcome.h"

namespace quorvane {
namespace {

constexpr int kMaxGames = 1000000;

struct SelfPlayRequest {
    // 0 means that --games was not given: the option accepts only 1 and up, so ReadRequest can
    // tell the two apart.
    int games = 0;
    Difficulty white = Difficulty::DIFFICULTY_MEDIUM;
    Difficulty black = Difficulty::DIFFICULTY_MEDIUM;
    std::optional<std::uint64_t> seed;
};

// `level` changes only on success, so the default stays in place when the name is bad.
bool ReadLevel(const std::string& name, const std::string& value, std::ostream& err,
               Difficulty& level) {
    const std::optional<Difficulty> difficulty = DifficultyFromName(value);
    if (!difficulty) {
        err << "selfplay: " << name << " must be easy, medium or hard, not " << Quoted(value)
            << '\n';
        return false;
    }
    level = *difficulty;
    return true;
}

bool ReadNumber(const std::string& name, const std::string& value, int min, int max,
                std::ostream& err, int& number) {
    const std::optional<int> parsed = ParseWholeNumber(value, min, max);
    if (!parsed) {
        err << "selfplay: " << name << " needs a whole number from " << min << " to " << max
            << ", not " << Quoted(value) << '\n';
        return false;
    }
    number = *parsed;
    return true;
}

bool ReadOption(const std::string& name, const std::string& value, std::ostream& err,
                SelfPlayRequest& request) {
    if (name == "--games") {
        return ReadNumber(name, value, 1, kMaxGames, err, request.games);
    }
    if (name == "--white") {
        return ReadLevel(name, value, err, request.white);
    }
    if (name == "--black") {
        return ReadLevel(name, value, err, request.black);
    }
    // Reached for --seed, the one name in the list given to ReadOptionPairs that is not handled
    // above.
    request.seed = ReadSeed(value, "selfplay", err);
    return request.seed.has_value();
}

bool ReadRequest(const std::vector<std::string>& args, std::ostream& err,
                 SelfPlayRequest& request) {
    const auto pairs =
        ReadOptionPairs(args, "selfplay", {"--games", "--white", "--black", "--seed"}, err);
    if (!pairs) {
        return false;
    }
    for (const OptionValue& option : *pairs) {
        if (!ReadOption(option.name, option.value, err, request)) {
            return false;
        }
    }
    if (request.games == 0) {
        err << "selfplay: missing --games N (a whole number from 1 to " << kMaxGames << ")\n";
        return false;
    }
    return true;
}

// A distinct, reproducible seed for each seat of each game.
std::uint64_t SeatSeed(std::uint64_t base, int game, bool black) {
    // Numbers the seats without overlap: game 0 has 0 and 1, game 3 has 6 and 7. A seed depends
    // only on the base and this number, not on the games played before. The unsigned arithmetic
    // may wrap, which is well defined.
    std::uint64_t state =
        base + kSplitMixIncrement * (2 * static_cast<std::uint64_t>(game) + (black ? 1 : 0));
    return SplitMix64(state);
}

struct SideTally {
    // Count() indexes this without a bounds check, so a further WinMethod value would need a
    // larger array.
    std::array<int, 4> winsBy{};  // indexed by WinMethod
    int wins = 0;
    long long moves = 0;
    double totalMs = 0;
    double worstMs = 0;
};

// Losses are not stored, because one side's losses are the other side's wins.
struct Tally {
    SideTally white;
    SideTally black;
    int draws = 0;
    long long plies = 0;
};

struct GameResult {
    GameOutcome outcome;
    int plies;
};

GameResult PlayOneGame(const SelfPlayRequest& request, int game, Tally& tally) {
    Engine engine;
    // With --seed the two seats get different seeds derived from it; without it both players are
    // built with no seed.
    const auto seed = [&](bool black) -> std::optional<std::uint64_t> {
        return request.seed ? std::optional(SeatSeed(*request.seed, game, black)) : std::nullopt;
    };
    AIPlayer white(Player::PlayerNum::ONE, Player::PlayerType::AI, false, engine,
                   Profile::Instance(request.white, engine), seed(false));
    AIPlayer black(Player::PlayerNum::TWO, Player::PlayerType::AI, true, engine,
                   Profile::Instance(request.black, engine), seed(true));
    int result = Engine::RESULT_GAME_NOT_OVER;
    int plies = 0;
    while (result == Engine::RESULT_GAME_NOT_OVER) {
        // Read before the move is made, so that the time is booked to the side that moved and not
        // to the one that answers.
        const bool blackToMove = engine.GetBoardState().BlacksTurn;
        AIPlayer& mover = blackToMove ? black : white;
        SideTally& side = blackToMove ? tally.black : tally.white;
        const std::vector<Move> moves = engine.GetAllMoves(blackToMove);
        // The clock starts after the legal moves are listed and stops before MakeMove, so it
        // covers FindBest alone.
        const auto start = std::chrono::steady_clock::now();
        const Move move = mover.FindBest(moves);
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        side.moves += 1;
        side.totalMs += elapsed.count();
        side.worstMs = std::max(side.worstMs, elapsed.count());
        result = engine.MakeMove(move);
        ++plies;
    }
    return {GameOutcome::Of(result, engine.winMethod), plies};
}

// Raises exactly one of White's wins, Black's wins and the draws per game, so the three add up to
// the games played. A side's `wins` equals the sum of its `winsBy`.
void Count(const GameResult& game, Tally& tally) {
    tally.plies += game.plies;
    if (game.outcome.SomeoneWon()) {
        SideTally& winner = game.outcome.WhiteWon() ? tally.white : tally.black;
        winner.wins += 1;
        winner.winsBy[static_cast<std::size_t>(game.outcome.winMethod)] += 1;
    } else {
        tally.draws += 1;
    }
}

std::string_view OutcomeText(const GameResult& game) {
    if (game.outcome.WhiteWon()) {
        return "White wins";
    }
    return game.outcome.BlackWon() ? "Black wins" : "drawn";
}

// setw holds for one item only and is therefore repeated, while left and right stay in force until
// changed. A value wider than its column pushes the row out and is not cut off.
void Row(std::ostream& out, std::string_view label, const std::string& white,
         const std::string& black) {
    out << std::left << std::setw(28) << label << std::right << std::setw(10) << white
        << std::setw(10) << black << '\n';
}

// A stream of its own keeps the number format away from `out`. Fixed(2.345, 1) gives "2.3".
std::string Fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

void PrintTable(const SelfPlayRequest& request, int played, const Tally& t, std::ostream& out) {
    using M = Engine::WinMethod;
    const auto by = [](const SideTally& side, M method) {
        return std::to_string(side.winsBy[static_cast<std::size_t>(method)]);
    };
    // A side has no moves when the run is interrupted before the first game; the average is then 0
    // instead of a division by zero.
    const auto average = [](const SideTally& side) {
        return side.moves == 0 ? 0.0 : side.totalMs / static_cast<double>(side.moves);
    };
    out << "games: " << played;
    if (played < request.games) {
        out << " (partial: interrupted after " << played << " of " << request.games << ")";
    }
    out << " (White " << DisplayName(request.white) << ", Black " << DisplayName(request.black)
        << ")\n";
    Row(out, "", "White", "Black");
    Row(out, "wins by elimination", by(t.white, M::ELIMINATION), by(t.black, M::ELIMINATION));
    Row(out, "wins by last rank reached", by(t.white, M::LAST_RANK_REACHED),
        by(t.black, M::LAST_RANK_REACHED));
    Row(out, "wins by no moves", by(t.white, M::NO_MOVES), by(t.black, M::NO_MOVES));
    Row(out, "wins", std::to_string(t.white.wins), std::to_string(t.black.wins));
    // The columns are crossed here: White's losses are Black's wins.
    Row(out, "losses", std::to_string(t.black.wins), std::to_string(t.white.wins));
    Row(out, "draws", std::to_string(t.draws), "");
    Row(out, "moves", std::to_string(t.white.moves), std::to_string(t.black.moves));
    Row(out, "average time per move (ms)", Fixed(average(t.white), 3), Fixed(average(t.black), 3));
    Row(out, "worst time per move (ms)", Fixed(t.white.worstMs, 3), Fixed(t.black.worstMs, 3));
    // Counts the turns of both sides: 120 plies in 4 games print 30.0. With no game played the
    // divisor becomes 1 and the line shows 0.0.
    out << "average moves per game: "
        << Fixed(static_cast<double>(t.plies) / static_cast<double>(std::max(played, 1)), 1)
        << '\n';
    // White's wins, the draws and Black's wins on one line, such as "result: 6 1 3" after ten
    // games.
    out << "result: " << t.white.wins << ' ' << t.draws << ' ' << t.black.wins << '\n';
}

}  // namespace

int RunSelfPlay(const std::vector<std::string>& args, std::istream& /*in*/, std::ostream& out,
                std::ostream& err) {
    SelfPlayRequest request;
    if (!ReadRequest(args, err, request)) {
        return kExitUsage;
    }
    Tally tally;
    int played = 0;
    // The flag is tested before each game, so an early interrupt leaves `played` at 0 and the
    // table is still printed.
    for (int game = 0; game < request.games && !Interrupt::Requested(); ++game) {
        const GameResult result = PlayOneGame(request, game, tally);
        Count(result, tally);
        ++played;
        err << "game " << game + 1 << "/" << request.games << ": " << OutcomeText(result)
            << " after " << result.plies << " moves\n";
    }
    PrintTable(request, played, tally, out);
    // An interrupt during the last game changes nothing here: all games were played, so the run
    // counts as complete.
    return played < request.games ? kExitInterrupted : kExitOk;
}

}  // namespace quorvane
