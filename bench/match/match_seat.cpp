/*
 * Builds the player for one side of a match from a text description and puts every kind of player
 * behind the same two calls. MakeSeat cuts the text into a kind and a map of settings, and the
 * kind picks an in-process search, a difficulty level or an external engine spoken to in UCI. A
 * game starts with NewGame, then ChooseMove is asked once per turn. The in-process seats read only
 * the board they are handed, while the UCI seat reads only the move list. Bad settings surface as
 * exceptions during construction, before a game begins.
 */
#include "match_seat.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "ai/ai_player.h"
#include "ai/difficulty.h"
#include "ai/expert/expert_search.h"
#include "ai/profile.h"
#include "rules/bit_board_utils.h"
#include "rules/engine.h"
#include "uci_engine_process.h"

namespace quorvane::match {
namespace {

using Settings = std::map<std::string, std::string>;

// Empty text gives no parts at all, and a trailing separator adds no empty part: "expert:" gives
// {"expert"}. Two separators in a row do give an empty part between them.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// "movetime", "nodes" or "depth" with its value, as the go command takes it.
std::string GoCommand(const Settings& settings) {
    // The order of the keys is the precedence: with both movetime=100 and depth=8 set, the result
    // is "go movetime 100". ExpertSeat tests the keys in the same order, so the two must change
    // together.
    for (const char* key : {"movetime", "nodes", "depth"}) {
        if (const auto it = settings.find(key); it != settings.end()) {
            return std::string("go ") + key + ' ' + it->second;
        }
    }
    throw std::invalid_argument("a budget is needed: movetime=MS, nodes=N or depth=D");
}

class ExpertSeat final : public MatchSeat {
  public:
    explicit ExpertSeat(const Settings& settings)
        : search_(settings.contains("hash") ? std::stoul(settings.at("hash")) : 16) {
        // The first budget found wins and the other limits keep their defaults.
        if (settings.contains("movetime")) {
            limits_.movetime = std::stoll(settings.at("movetime"));
        } else if (settings.contains("nodes")) {
            limits_.nodes = std::stoull(settings.at("nodes"));
        } else if (settings.contains("depth")) {
            limits_.depth = std::stoi(settings.at("depth"));
        } else {
            (void)GoCommand(settings);
        }
        // Without a budget the GoCommand call above throws, so this line is reached only with one
        // limit set.
        seed_ = settings.contains("seed") ? std::stoull(settings.at("seed")) : 0;
    }

    // The seed comes from the seat's own settings and not from the match, so each game starts from
    // the same seed.
    void NewGame(std::uint64_t /*gameSeed*/) override {
        search_.NewGame();
        search_.SetSeed(seed_);
    }

    std::string ChooseMove(const std::vector<std::string>& /*moves*/,
                           const BoardState& position) override {
        return search_.Search(ExpertPosition(position), limits_).best.ToUci();
    }

  private:
    ExpertSearch search_;
    SearchLimits limits_;
    std::uint64_t seed_ = 0;
};

class LevelSeat final : public MatchSeat {
  public:
    explicit LevelSeat(Difficulty difficulty) : difficulty_(difficulty) {}

    // Dropping the player makes the next ChooseMove build a new one with this game's seed and
    // colour. Without the reset the old colour and table would carry over into the next game.
    void NewGame(std::uint64_t gameSeed) override {
        seed_ = gameSeed;
        player_.reset();
    }

    std::string ChooseMove(const std::vector<std::string>& /*moves*/,
                           const BoardState& position) override {
        // The board is set before the player is built and before the moves are generated, since
        // both work from engine_.
        engine_.SetBoard(position);
        if (!player_) {
            // Seated on its first move, when its colour is known; one player (and table) a game.
            player_ = std::make_unique<AIPlayer>(Player::PlayerNum::TWO, Player::PlayerType::AI,
                                                 position.BlacksTurn, engine_,
                                                 Profile::Instance(difficulty_, engine_), seed_);
        }
        return UciText(player_->FindBest(engine_.GetAllMoves(position.BlacksTurn)));
    }

  private:
    Difficulty difficulty_;
    // Declared before player_, which is built with it, so that it is destroyed after it.
    Engine engine_;
    std::uint64_t seed_ = 0;
    std::unique_ptr<AIPlayer> player_;
};

class UciSeat final : public MatchSeat {
  public:
    // process_ is declared before go_, so the child is already running when GoCommand checks the
    // budget. If that throws, the destructor of process_ ends the child.
    UciSeat(const std::vector<std::string>& command, const Settings& settings,
            const std::string& variantFile)
        : process_(command), go_(GoCommand(settings)) {
        process_.Send("uci");
        (void)process_.WaitFor("uciok");
        // The variant file goes first, because an engine that learns "pawnsonly" from it cannot
        // select that variant before loading it.
        if (!variantFile.empty()) {
            process_.Send("setoption name VariantPath value " + variantFile);
        }
        process_.Send("setoption name UCI_Variant value pawnsonly");
        process_.Send("setoption name Threads value 1");
        process_.Send("setoption name Hash value 16");
        // The answer to isready comes after the options have been handled, so the first search
        // cannot overtake them.
        process_.Send("isready");
        (void)process_.WaitFor("readyok");
    }

    void NewGame(std::uint64_t /*gameSeed*/) override {
        process_.Send("ucinewgame");
        process_.Send("isready");
        (void)process_.WaitFor("readyok");
    }

    std::string ChooseMove(const std::vector<std::string>& moves,
                           const BoardState& /*position*/) override {
        // The whole game is sent again each turn, so the engine needs no memory of earlier calls.
        // After two moves the line reads "position startpos moves e2e4 e7e5".
        std::string command = "position startpos";
        if (!moves.empty()) {
            command += " moves";
            for (const std::string& move : moves) {
                command += ' ' + move;
            }
        }
        process_.Send(command);
        process_.Send(go_);
        const std::string line = process_.WaitFor("bestmove");
        const std::vector<std::string> words = Split(line, ' ');
        // "bestmove e2e4 ponder e7e5" splits into four words and the second is the move. A line
        // without a second word gives an empty string.
        return words.size() > 1 ? words[1] : "";
    }

  private:
    UciEngineProcess process_;
    std::string go_;
};

}  // namespace

std::string UciText(const Move& move) {
    return BitBoardUtils::GetLabel(move.From) + BitBoardUtils::GetLabel(move.To);
}

std::unique_ptr<MatchSeat> MakeSeat(const std::string& seat, const std::string& variantFile) {
    // "expert:nodes=5000:seed=7" becomes kind "expert" with nodes "5000" and seed "7". A value
    // therefore cannot contain a colon, nor can an argument inside cmd contain a comma.
    const std::vector<std::string> parts = Split(seat, ':');
    if (parts.empty()) {
        throw std::invalid_argument("empty seat");
    }
    Settings settings;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t equals = parts[i].find('=');
        if (equals == std::string::npos) {
            throw std::invalid_argument("expected KEY=VALUE in '" + parts[i] + "'");
        }
        // The cut is at the first equals sign, so a value may hold more of them. A repeated key
        // keeps its last value, and a key that no seat looks up is ignored.
        settings[parts[i].substr(0, equals)] = parts[i].substr(equals + 1);
    }
    const std::string& kind = parts[0];
    if (kind == "expert") {
        return std::make_unique<ExpertSeat>(settings);
    }
    if (const std::optional<Difficulty> level = DifficultyFromName(kind)) {
        return std::make_unique<LevelSeat>(*level);
    }
    if (kind == "fairy") {
        return std::make_unique<UciSeat>(std::vector<std::string>{"/usr/games/fairy-stockfish"},
                                         settings, variantFile);
    }
    // Without cmd this falls through to the unknown seat error. The variant file is not passed on,
    // so the engine must know "pawnsonly" by itself.
    if (kind == "uci" && settings.contains("cmd")) {
        return std::make_unique<UciSeat>(Split(settings.at("cmd"), ','), settings, "");
    }
    throw std::invalid_argument("unknown seat '" + seat + "'");
}

}  // namespace quorvane::match
