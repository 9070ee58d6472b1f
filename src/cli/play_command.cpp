/*
 * Runs one interactive game between the user and the computer. The options become a request, then
 * a loop draws the board, gets a move from the side whose turn it is and plays it on a single
 * Engine until that reports a result. The computer player is built on the same engine, and its
 * move arrives through an event that ComputerTurn turns into a return value. The user's line is
 * bounded, normalised, parsed into two squares and matched against the engine's legal moves, so
 * what a user types reaches MakeMove only as a move the engine itself produced.
 */
#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ai/ai_player.h"
#include "ai/difficulty.h"
#include "ai/profile.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/text_board.h"
#include "rules/engine.h"
#include "rules/game_outcome.h"

namespace quorvane {
namespace {

struct PlayRequest {
    bool userBlack = false;
    Difficulty difficulty = Difficulty::DIFFICULTY_MEDIUM;
    // Stays empty without --seed and is handed to the computer player that way.
    std::optional<std::uint64_t> seed;
};

// The last branch treats any remaining name as --seed and relies on ReadOptionPairs to let no
// fourth name through.
bool ReadOption(const std::string& name, const std::string& value, std::ostream& err,
                PlayRequest& request) {
    if (name == "--color") {
        if (value != "white" && value != "black") {
            err << "play: --color must be white or black, not " << Quoted(value) << '\n';
            return false;
        }
        request.userBlack = value == "black";
    } else if (name == "--difficulty") {
        const std::optional<Difficulty> difficulty = DifficultyFromName(value);
        if (!difficulty) {
            err << "play: --difficulty must be easy, medium or hard, not " << Quoted(value) << '\n';
            return false;
        }
        request.difficulty = *difficulty;
    } else {
        request.seed = ReadSeed(value, "play", err);
        return request.seed.has_value();
    }
    return true;
}

bool ReadRequest(const std::vector<std::string>& args, std::ostream& err, PlayRequest& request) {
    const auto pairs = ReadOptionPairs(args, "play", {"--color", "--difficulty", "--seed"}, err);
    if (!pairs) {
        return false;
    }
    for (const OptionValue& option : *pairs) {
        if (!ReadOption(option.name, option.value, err, request)) {
            return false;
        }
    }
    return true;
}

// Drops whitespace anywhere in the text, so " E2 - E4" becomes "e2-e4". The casts to unsigned char
// are needed because isspace and tolower are undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string lower;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return lower;
}

std::optional<int> SquareAt(std::string_view text, std::size_t at) {
    // The length is tested first, so that both index accesses after it stay inside the text.
    if (at + 2 > text.size() || text[at] < 'a' || text[at] > 'h' || text[at + 1] < '1' ||
        text[at + 1] > '8') {
        return std::nullopt;
    }
    return BitBoardUtils::GetSquareNumber(text.substr(at, 2));
}

struct SquarePair {
    int from;
    int to;
};

// "e2e4", "e2-e4", "e5xd6": two squares with an optional '-' or 'x' between them.
std::optional<SquarePair> ParseSquares(std::string_view text) {
    const std::optional<int> from = SquareAt(text, 0);
    // Only a text of five characters can hold a separator: "e5xd6" has its target at 3, "e2e4" at
    // 2. The length check below then rejects leftovers such as "e2e4q", where 2 + 2 is not 5.
    const std::size_t toAt = text.size() == 5 && (text[2] == '-' || text[2] == 'x') ? 3 : 2;
    const std::optional<int> to = SquareAt(text, toAt);
    if (!from || !to || toAt + 2 != text.size()) {
        return std::nullopt;
    }
    return SquarePair{*from, *to};
}

// Expects `squares.from` to hold one of the user's pawns, which ReadUserMove checks first, and
// `pawnMoves` to be the moves of that pawn.
std::string Explain(const std::vector<Move>& pawnMoves, const SquarePair& squares, bool userBlack) {
    const std::string from = BitBoardUtils::GetLabel(squares.from);
    if (pawnMoves.empty()) {
        return "The pawn on " + from + " cannot move.";
    }
    std::string text = from + "-" + BitBoardUtils::GetLabel(squares.to) +
                       " is not a legal move for the " + (userBlack ? "black" : "white") +
                       " pawn on " + from + "; it can play ";
    for (std::size_t i = 0; i < pawnMoves.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string(TextBoard::MoveText(pawnMoves[i]));
    }
    return text + ".";
}

// Longer input lines are skipped whole, so that a pasted flood is neither kept nor echoed.
constexpr std::size_t kMaxInputLine = 1000;

// END means that no characters were left. A blank line closed by a newline is OK instead and is
// then refused as an unreadable move.
enum class LineRead { OK, TOO_LONG, END };

// Reads one character at a time, so that memory stays bounded: past the limit it only consumes
// input up to the newline. A line of exactly 1000 characters is kept, and the 1001st makes it
// TOO_LONG.
LineRead ReadBoundedLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') {
            return tooLong ? LineRead::TOO_LONG : LineRead::OK;
        }
        if (line.size() < kMaxInputLine) {
            line += static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    if (tooLong) {
        return LineRead::TOO_LONG;
    }
    // A last line without a newline still counts as a line, so the final move of piped input is
    // not lost; the next call then returns END.
    return line.empty() ? LineRead::END : LineRead::OK;
}

// One of the user's legal moves, or none when the user quits or the input ends.
std::optional<Move> ReadUserMove(const Engine& engine, bool userBlack, std::istream& in,
                                 std::ostream& out) {
    std::string line;
    for (;;) {
        // Flushed by hand because the prompt has no newline and `in` need not be tied to `out`.
        out << "Your move: " << std::flush;
        const LineRead read = ReadBoundedLine(in, line);
        if (read == LineRead::END) {
            out << '\n';
            return std::nullopt;
        }
        if (read == LineRead::TOO_LONG) {
            out << "Ignored a line of more than " << kMaxInputLine
                << " characters: type a move such as e2e4, or quit.\n";
            continue;
        }
        const std::string text = Lower(line);
        if (text == "quit" || text == "exit") {
            return std::nullopt;
        }
        const std::optional<SquarePair> squares = ParseSquares(text);
        if (!squares) {
            out << "Cannot read " << Quoted(line) << ": type a move such as e2e4, e2-e4 or e5xd6, "
                << "or quit.\n";
            continue;
        }
        const Bitboard own =
            userBlack ? engine.GetBoardState().BlackPawns : engine.GetBoardState().WhitePawns;
        // Tested before the moves are looked up, so that an empty or enemy square gets its own
        // message and is not described as a pawn that cannot move.
        if ((own & BitBoardUtils::GetMask(squares->from)) == 0) {
            out << "There is no " << (userBlack ? "black" : "white") << " pawn on "
                << BitBoardUtils::GetLabel(squares->from) << ".\n";
            continue;
        }
        const std::vector<Move> pawnMoves = engine.GetMovesFrom(squares->from, userBlack);
        // The target alone identifies the move, as all candidates start on the same square. The
        // separator plays no part, so "e2xe4" is taken like "e2e4". Returning the engine's own
        // Move keeps whatever it holds besides the two squares.
        const auto move = std::find_if(pawnMoves.begin(), pawnMoves.end(),
                                       [&](const Move& m) { return m.To == squares->to; });
        if (move != pawnMoves.end()) {
            return *move;
        }
        out << Explain(pawnMoves, *squares, userBlack) << '\n';
    }
}

// The computer's announcement, taken on this thread.
MoveEventArgs ComputerTurn(AIPlayer& computer) {
    MoveEventArgs announced{Engine::RESULT_GAME_NOT_OVER, std::nullopt};
    // The callback writes to a local, so it must be unsubscribed before the function returns, or a
    // later announcement would write through a dangling reference. The result is read right after
    // Play(), which works because the event is raised during that call.
    const SubscriptionId id = computer.OnMoveAvailable.Subscribe(
        [&announced](Player&, const MoveEventArgs& e) { announced = e; });
    computer.Play();
    computer.OnMoveAvailable.Unsubscribe(id);
    return announced;
}

std::string_view HowWon(Engine::WinMethod method) {
    switch (method) {
        case Engine::WinMethod::ELIMINATION:
            return "by capturing every enemy pawn";
        case Engine::WinMethod::LAST_RANK_REACHED:
            return "by reaching the last rank";
        case Engine::WinMethod::NO_MOVES:
            return "because the other side cannot move";
        case Engine::WinMethod::NONE:
            break;
    }
    return "";
}

void AnnounceEnd(const GameOutcome& outcome, bool userBlack, std::ostream& out) {
    // Handled first, since a draw has no winner to name and no winning method to describe.
    if (!outcome.SomeoneWon()) {
        out << "Game Drawn! Neither side can move.\n";
        return;
    }
    out << (outcome.UserWon(userBlack) ? "You won! " : "You lost! ") << outcome.WinnerName()
        << " wins " << HowWon(outcome.winMethod) << ".\n";
}

void ShowPosition(const Engine& engine, bool userBlack, const std::optional<Move>& lastMove,
                  std::ostream& out) {
    // The user's own side is drawn at the bottom, hence the negated flag.
    out << '\n' << TextBoard::Draw(engine.GetBoardState(), !userBlack, lastMove);
}

}  // namespace

int RunPlay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    PlayRequest request;
    if (!ReadRequest(args, err, request)) {
        return kExitUsage;
    }
    Engine engine;
    // The computer takes the colour the user did not choose. `engine` is declared earlier and
    // therefore outlives the player built on it.
    AIPlayer computer(Player::PlayerNum::TWO, Player::PlayerType::AI, !request.userBlack, engine,
                      Profile::Instance(request.difficulty, engine), request.seed);
    out << "You play " << (request.userBlack ? "Black" : "White") << " against the computer ("
        << DisplayName(request.difficulty) << "). Type moves such as e2e4; quit ends the game.\n";

    std::optional<Move> lastMove;
    int result = Engine::RESULT_GAME_NOT_OVER;
    while (result == Engine::RESULT_GAME_NOT_OVER) {
        ShowPosition(engine, request.userBlack, lastMove, out);
        const bool blackToMove = engine.GetBoardState().BlacksTurn;
        out << (blackToMove ? "Black's turn" : "White's turn") << '\n';
        if (blackToMove == computer.IsBlack) {
            const MoveEventArgs announced = ComputerTurn(computer);
            // An announcement without a move carries only a result. The loop ends without
            // MakeMove, and `lastMove` still marks the move before it in the final drawing.
            if (!announced.move) {
                result = announced.result;
                break;
            }
            out << "Computer plays " << TextBoard::MoveText(*announced.move) << '\n';
            lastMove = announced.move;
        } else {
            lastMove = ReadUserMove(engine, request.userBlack, in, out);
            // Quitting and the end of input are ordinary ways out: no winner is announced and the
            // status is success.
            if (!lastMove) {
                out << "Game abandoned.\n";
                return kExitOk;
            }
        }
        // Both branches that get here have set `lastMove`, so the dereference holds.
        result = engine.MakeMove(*lastMove);
    }
    ShowPosition(engine, request.userBlack, lastMove, out);
    AnnounceEnd(GameOutcome::Of(result, engine.winMethod), request.userBlack, out);
    return kExitOk;
}

}  // namespace quorvane
