/*
 * Turns each input line into words and dispatches on the first, answering with protocol lines,
 * while a "go" runs the engine on worker_. The command thread owns position_ and the options; the
 * search reads its own copy in searching_, so the two meet only in Send's lock, the stop request
 * and answered_. A running or unjoined worker counts as searching, and Handle therefore reaps an
 * answered one before it looks at the next command. Whatever changes search_ must first refuse or
 * stop the search, because the worker is using that object.
 */
#include "cli/uci_session.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <istream>
#include <ostream>
#include <sstream>

#include "ai/expert/expert_score.h"
#include "cli/arguments.h"
#include "rules/position_text.h"
#include "rules/position_validity.h"

namespace quorvane {
namespace {

// Upper bound for every "go" number except depth; it still fits a 32-bit int.
constexpr int kMaxNumber = 2000000000;

// Any run of whitespace separates words, so a carriage return left at the end of a line is
// dropped, and a blank line gives an empty list.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Proven scores count plies, while UCI counts full moves. A win 5 plies away gives (5 + 1) / 2,
// "mate 3", since the winner makes the last ply; a loss 4 plies away gives 4 / 2, "mate -2".
std::string ScoreText(int score) {
    namespace S = expert_score;
    if (!S::IsProven(score)) {
        return "cp " + std::to_string(score);
    }
    const int plies = S::PliesToEnd(score);
    return score > 0 ? "mate " + std::to_string((plies + 1) / 2)
                     : "mate -" + std::to_string(plies / 2);
}

std::string InfoLine(const SearchIteration& it) {
    // The floor of 0.001 ms keeps the division below from dividing by zero on an instant
    // iteration. For example, 5000 nodes in 20 ms are 0.02 s, reported as 250000 nps.
    const double seconds = std::max(it.milliseconds, 0.001) / 1000.0;
    std::string line =
        "info depth " + std::to_string(it.depth) + " seldepth " +
        std::to_string(it.selectiveDepth) + " score " + ScoreText(it.score) + " nodes " +
        std::to_string(it.nodes) + " nps " +
        std::to_string(static_cast<std::uint64_t>(static_cast<double>(it.nodes) / seconds)) +
        " time " + std::to_string(std::llround(it.milliseconds)) + " pv";
    for (const ExpertMove move : it.pv) {
        line += ' ' + move.ToUci();
    }
    return line;
}

// A chess FEN (board, side, castling, en passant, two counters) or our own three fields.
std::string PositionText(const std::vector<std::string>& fields) {
    // Four to six fields are taken as FEN: castling must be "-", then it and the counters are
    // dropped, so "BOARD w - - 0 1" becomes "BOARD w -". Any other number of fields goes on to the
    // parser, which has to judge it.
    if (fields.size() >= 4 && fields.size() <= 6) {
        if (fields[2] != "-") {
            throw PositionTextError("Invalid position: there is no castling in this variant");
        }
        return fields[0] + ' ' + fields[1] + ' ' + fields[3];
    }
    return JoinFrom(fields, 0);
}

// Matches the text exactly against the generated moves instead of decoding it, so a move the
// generator does not offer can never be returned. The result is empty when nothing matches.
std::optional<ExpertMove> FindMove(const ExpertPosition& position, std::string_view text) {
    ExpertMoveList list;
    position.GenerateMoves(list);
    for (int i = 0; i < list.size; ++i) {
        const ExpertMove move = list.moves[static_cast<std::size_t>(i)];
        if (move.ToUci() == text) {
            return move;
        }
    }
    return std::nullopt;
}

}  // namespace

UciSession::UciSession(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

// The worker captures this, so it must be joined while the members it uses still exist.
UciSession::~UciSession() {
    StopSearch();
}

void UciSession::Run() {
    for (std::string line; std::getline(in_, line);) {
        if (!Handle(line)) {
            break;
        }
    }
    // Reached after "quit" and at end of input alike. The join inside lets a running search send
    // its "bestmove" before Run returns.
    StopSearch();
}

void UciSession::Send(const std::string& line) {
    // The command thread and the search thread both write here; the lock keeps their lines whole.
    // The flush matters because a client on a pipe waits for each answer.
    const std::lock_guard lock(outMutex_);
    out_ << line << '\n' << std::flush;
}

void UciSession::Tell(const std::string& text) {
    // The limit of 200 applies to the raw text, before escaping.
    Send("info string " + Escaped(text.substr(0, 200)));
}

bool UciSession::Handle(const std::string& line) {
    // Must come before dispatch: otherwise a search that has already answered would still count as
    // running, and "go" or "setoption" would be refused.
    ReapFinished();
    const Words words = SplitWords(line);
    if (words.empty()) {
        return true;
    }
    const std::string& command = words[0];
    if (command == "quit") {
        return false;
    }
    if (command == "uci") {
        Identify();
    } else if (command == "isready") {
        Send("readyok");
    } else if (command == "stop") {
        StopSearch();
    } else if (command == "ucinewgame") {
        // The search has to be joined before NewGame touches the engine it runs on. The default
        // position set afterwards is the same one "position startpos" starts from.
        StopSearch();
        search_.NewGame();
        position_ = ExpertPosition();
    } else if (command == "setoption") {
        SetOption(words);
    } else if (command == "position") {
        SetPosition(words);
    } else if (command == "go") {
        Go(words);
    } else {
        Tell("unknown command " + Quoted(command));
    }
    return true;
}

void UciSession::Identify() {
    Send("id name Quorvane expert");
    Send("id author the Quorvane developers");
    Send("option name Hash type spin default 16 min " + std::to_string(ExpertTable::kMinMegabytes) +
         " max " + std::to_string(ExpertTable::kMaxMegabytes));
    Send("option name Threads type spin default 1 min 1 max " +
         std::to_string(ExpertSearch::kMaxThreads));
    Send("option name Seed type spin default 0 min 0 max " + std::to_string(kMaxSeed));
    Send("option name UCI_Variant type combo default " + std::string(kVariant) + " var " +
         std::string(kVariant));
    Send("uciok");
}

void UciSession::SetOption(const Words& words) {
    // setoption name NAME value VALUE
    if (words.size() != 5 || words[1] != "name" || words[3] != "value") {
        Tell("expected: setoption name NAME value VALUE");
        return;
    }
    // The setters below act on the engine the worker is using, so they wait until no search is
    // left.
    if (Searching()) {
        Tell("options cannot change while searching; send stop first");
        return;
    }
    const std::string& name = words[2];
    const std::string& value = words[4];
    // There is nothing to store for the variant: the right value is accepted silently, and a wrong
    // one only gets a message.
    if (name == "UCI_Variant") {
        if (value != kVariant) {
            Tell("unknown variant " + Quoted(value) + "; the only one is " + std::string(kVariant));
        }
        return;
    }
    const bool hash = name == "Hash";
    const bool threads = name == "Threads";
    if (!hash && !threads && name != "Seed") {
        Tell("unknown option " + Quoted(name));
        return;
    }
    // Picks the range for whichever option was named; Seed alone may be 0.
    const int max = hash ? static_cast<int>(ExpertTable::kMaxMegabytes)
                         : (threads ? ExpertSearch::kMaxThreads : kMaxSeed);
    const int min = name == "Seed" ? 0 : 1;
    const std::optional<int> number = ParseWholeNumber(value, min, max);
    if (!number) {
        Tell(name + " must be a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + ", not " + Quoted(value));
        return;
    }
    if (hash) {
        search_.SetHashMegabytes(static_cast<std::size_t>(*number));
    } else if (threads) {
        search_.SetThreads(*number);
    } else {
        search_.SetSeed(static_cast<std::uint64_t>(*number));
    }
}

void UciSession::SetPosition(const Words& words) {
    if (words.size() < 2 || (words[1] != "startpos" && words[1] != "fen")) {
        Tell("expected: position startpos|fen TEXT [moves MOVE...]");
        return;
    }
    // The first two words are already known, so this lands at index 2 or later, or at the end when
    // no moves are given. Both ranges built from begin() + 2 are therefore valid, even for a bare
    // "position fen".
    const auto movesAt = std::find(words.begin(), words.end(), "moves");
    // All work happens on this local copy, and position_ is assigned only at the very end, so any
    // early return leaves the old position in force.
    ExpertPosition position;
    try {
        if (words[1] == "fen") {
            const std::vector<std::string> fields(words.begin() + 2, movesAt);
            const BoardState parsed = ParsePosition(PositionText(fields));
            if (const std::optional<std::string> problem = PositionValidity::Problem(parsed)) {
                Tell("unreachable position: " + *problem);
                return;
            }
            position = ExpertPosition(parsed);
        } else if (movesAt != words.begin() + 2) {
            Tell("expected 'moves' after startpos");
            return;
        }
    } catch (const std::invalid_argument& e) {
        Tell(e.what());
        return;
    }
    // Each move is looked up in the position left by the one before. Once the game is over nothing
    // is looked up, so a surplus move is reported as illegal and the whole command is dropped.
    for (auto it = movesAt == words.end() ? movesAt : movesAt + 1; it != words.end(); ++it) {
        const std::optional<ExpertMove> move =
            position.Outcome() == ExpertOutcome::NOT_OVER ? FindMove(position, *it) : std::nullopt;
        if (!move) {
            Tell("illegal move " + Quoted(*it) + "; the position is unchanged");
            return;
        }
        position = position.After(*move);
    }
    position_ = position;
}

std::optional<SearchLimits> UciSession::ReadGo(const Words& words) {
    SearchLimits limits;
    infinite_ = false;
    // Indexed by side, 0 white and 1 black. The optional tells a clock that was not sent from one
    // that stands at 0.
    std::optional<int> time[2];
    int increment[2] = {0, 0};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& key = words[i];
        if (key == "infinite") {
            infinite_ = true;
            continue;
        }
        const bool known = key == "depth" || key == "nodes" || key == "movetime" ||
                           key == "wtime" || key == "btime" || key == "winc" || key == "binc" ||
                           key == "movestogo";
        if (!known) {
            Tell("unknown go parameter " + Quoted(key));
            return std::nullopt;
        }
        // A limit of zero is refused for depth, nodes and movetime, but a clock or increment may
        // well be 0.
        const int min = key == "depth" || key == "nodes" || key == "movetime" ? 1 : 0;
        const int max = key == "depth" ? SearchWorker::kMaxDepth : kMaxNumber;
        const std::optional<int> value =
            i + 1 < words.size() ? ParseWholeNumber(words[i + 1], min, max) : std::nullopt;
        if (!value) {
            Tell(key + " needs a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max));
            return std::nullopt;
        }
        // Steps over the value just read, so that it is not taken for the next key.
        ++i;
        if (key == "depth") {
            limits.depth = *value;
        } else if (key == "nodes") {
            limits.nodes = static_cast<std::uint64_t>(*value);
        } else if (key == "movetime") {
            limits.movetime = *value;
        } else if (key == "wtime" || key == "btime") {
            time[key == "btime" ? 1 : 0] = *value;
        } else if (key == "winc" || key == "binc") {
            increment[key == "binc" ? 1 : 0] = *value;
        }
    }
    const int side = position_.BlackToMove() ? 1 : 0;
    // An explicit movetime wins over the clock, and only the clock of the side to move counts.
    // With 60000 ms left and an increment of 1000, the budget is 2400 + 750 = 3150 ms. With 100 ms
    // left it would be 4 + 750 = 754, so it is cut to 100 - 20 = 80. The floor of 1 covers clocks
    // of 20 ms or less.
    if (!infinite_ && !limits.movetime && time[side]) {
        // A slice of what is left, plus most of the increment, never the whole clock.
        const std::int64_t left = *time[side];
        const std::int64_t budget = left / 25 + increment[side] * 3 / 4;
        limits.movetime = std::max<std::int64_t>(1, std::min(budget, left - 20));
    }
    // "infinite" overrides every limit given with it, though those values were still checked
    // above.
    if (infinite_) {
        limits = SearchLimits{};
    }
    return limits;
}

void UciSession::Go(const Words& words) {
    if (Searching()) {
        Tell("already searching; send stop first");
        return;
    }
    const std::optional<SearchLimits> limits = ReadGo(words);
    if (!limits) {
        return;
    }
    if (position_.Outcome() != ExpertOutcome::NOT_OVER) {
        Tell("the game in this position is over");
        // The client waits for a "bestmove" after each "go", so a finished game answers with the
        // null move.
        Send("bestmove 0000");
        return;
    }
    // Both assignments must precede the thread: it reads searching_ at once, and a leftover true
    // in answered_ would let the next command reap, and so stop, the new search.
    searching_ = position_;
    answered_.store(false);
    worker_ = std::jthread([this, limits = *limits](std::stop_token stop) {
        const SearchResult result = search_.Search(
            searching_, limits, [this](const SearchIteration& it) { Send(InfoLine(it)); }, stop);
        // In infinite mode the answer waits for "stop", as the protocol asks.
        if (infinite_) {
            // The predicate is never true, so only a stop request ends this wait. Reading
            // infinite_ here needs no lock, because ReadGo changes it only when there is no
            // worker.
            std::mutex waitMutex;
            std::condition_variable_any wake;
            std::unique_lock lock(waitMutex);
            wake.wait(lock, stop, [] { return false; });
        }
        // Marked first: a client may send its next "go" the moment it reads the answer.
        answered_.store(true);
        Send("bestmove " + result.best.ToUci());
    });
}

void UciSession::ReapFinished() {
    // Once answered_ is set the worker has at most its last line to send, so this join is short.
    if (worker_.joinable() && answered_.load()) {
        StopSearch();
    }
}

void UciSession::StopSearch() {
    if (!worker_.joinable()) {
        return;
    }
    // The request ends both the search and the infinite-mode wait. The join then returns only
    // after "bestmove" has been sent, so the answer precedes the reply to any later command.
    worker_.request_stop();
    worker_.join();
    worker_ = std::jthread();
}

}  // namespace quorvane
