// Plays two engines against each other over a set of openings, each opening once with either
// colour, refereed by our rules engine, and prints wins, draws and losses of the first, its
// score, the Elo difference with a 95% interval, and the time each side took per move.
// The openings are random four-ply sequences by default, or the lines of a book (--book FILE:
// one opening a line, moves in long algebraic notation, '#' starts a comment); with a book,
// --openings takes its first N lines (all of them by default).
//
//   match --first SEAT --second SEAT [--openings N] [--seed S] [--jobs J] [--variant FILE]
//         [--log FILE] [--book FILE]
//
// Seats: see match_seat.h. Example, the expert against Fairy-Stockfish at 20 ms a move:
//   build/release/bench/match/match --first expert:movetime=20 --second fairy:movetime=20
//       --openings 200 --jobs 4
//   and on the balanced book (made by make_book.py):
//   build/release/bench/match/match --first expert:movetime=20 --second hard
//       --book bench/match/balanced_openings.txt --jobs 4

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ai/split_mix.h"
#include "match_seat.h"
#include "rules/engine.h"

namespace quorvane::match {
namespace {

struct Options {
    std::string first;
    std::string second;
    std::optional<int> openings;  // 100 random ones, or the whole book
    std::uint64_t seed = 1;
    int jobs = 1;
    std::string variant = QUORVANE_VARIANT_FILE;
    std::string log;  // every game's moves and result, one line each
    std::string book;
};

using Opening = std::vector<Move>;

// The legal move of the side to move that `text` (long algebraic) names, if there is one.
std::optional<Move> LegalMove(const Engine& engine, const std::string& text) {
    const std::vector<Move> legal = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
    const auto move = std::find_if(legal.begin(), legal.end(),
                                   [&](const Move& m) { return UciText(m) == text; });
    return move == legal.end() ? std::nullopt : std::optional<Move>(*move);
}

// Distinct random sequences of four moves from the start.
std::vector<Opening> MakeOpenings(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::set<std::string> seen;
    std::vector<Opening> openings;
    while (static_cast<int>(openings.size()) < count) {
        Engine engine;
        Opening opening;
        std::string text;
        for (int ply = 0; ply < 4; ++ply) {
            const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
            const Move move =
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
            engine.MakeMove(move);
            opening.push_back(move);
            text += UciText(move);
        }
        if (seen.insert(text).second) {
            openings.push_back(opening);
        }
    }
    return openings;
}

// The book's openings, each checked move by move against the rules. Throws std::runtime_error
// naming the file and line of anything it cannot use.
std::vector<Opening> ReadBook(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read book '" + path + "'");
    }
    std::vector<Opening> openings;
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        std::istringstream words(line.substr(0, line.find('#')));
        Engine engine;
        Opening opening;
        int result = Engine::RESULT_GAME_NOT_OVER;
        for (std::string word; words >> word;) {
            if (result != Engine::RESULT_GAME_NOT_OVER) {
                throw std::runtime_error(where + "the game is over before '" + word + "'");
            }
            const std::optional<Move> move = LegalMove(engine, word);
            if (!move) {
                throw std::runtime_error(where + "'" + word + "' is not a legal move here");
            }
            result = engine.MakeMove(*move);
            opening.push_back(*move);
        }
        if (!opening.empty()) {
            if (result != Engine::RESULT_GAME_NOT_OVER) {
                throw std::runtime_error(where + "the opening ends the game");
            }
            openings.push_back(opening);
        }
    }
    if (openings.empty()) {
        throw std::runtime_error("book '" + path + "' holds no opening");
    }
    return openings;
}

struct SideTime {
    double ms = 0;
    long long moves = 0;
};

struct Tally {
    int wins = 0;  // of the first seat
    int draws = 0;
    int losses = 0;
    int illegal = 0;
    SideTime first;
    SideTime second;
};

// +1 when the first seat wins, 0 for a draw, -1 when it loses.
int PlayGame(const Opening& opening, bool firstIsWhite, MatchSeat& first, MatchSeat& second,
             std::uint64_t gameSeed, Tally& local, std::vector<std::string>& played) {
    Engine referee;
    int result = Engine::RESULT_GAME_NOT_OVER;
    for (const Move& move : opening) {
        result = referee.MakeMove(move);
        played.push_back(UciText(move));
    }
    first.NewGame(gameSeed);
    second.NewGame(gameSeed ^ 0x5EC0ADULL);
    while (result == Engine::RESULT_GAME_NOT_OVER) {
        const bool black = referee.GetBoardState().BlacksTurn;
        const bool firstToMove = black != firstIsWhite;
        MatchSeat& seat = firstToMove ? first : second;
        const auto start = std::chrono::steady_clock::now();
        const std::string chosen = seat.ChooseMove(played, referee.GetBoardState());
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        SideTime& time = firstToMove ? local.first : local.second;
        time.ms += took.count();
        time.moves += 1;
        const std::optional<Move> move = LegalMove(referee, chosen);
        if (!move) {
            local.illegal += 1;
            std::cerr << "illegal move '" << chosen << "' after";
            for (const std::string& m : played) {
                std::cerr << ' ' << m;
            }
            std::cerr << '\n';
            return firstToMove ? -1 : 1;
        }
        result = referee.MakeMove(*move);
        played.push_back(chosen);
    }
    if (result != Engine::RESULT_WHITE_WINS && result != Engine::RESULT_BLACK_WINS) {
        return 0;
    }
    return (result == Engine::RESULT_WHITE_WINS) == firstIsWhite ? 1 : -1;
}

double Elo(double score) {
    score = std::clamp(score, 1e-4, 1 - 1e-4);
    return -400.0 * std::log10(1.0 / score - 1.0);
}

void Print(const Options& options, const Tally& t) {
    const int games = t.wins + t.draws + t.losses;
    const double n = games;
    const double score = (t.wins + 0.5 * t.draws) / n;
    // The spread of one game's points around the mean, for the 95% interval of the score.
    const double variance = (t.wins * std::pow(1 - score, 2) + t.draws * std::pow(0.5 - score, 2) +
                             t.losses * std::pow(score, 2)) /
                            n;
    const double margin = 1.96 * std::sqrt(variance / n);
    std::printf("first: %s   second: %s\n", options.first.c_str(), options.second.c_str());
    std::printf("games %d (%d %s openings, both colours), seed %llu\n", games, games / 2,
                options.book.empty() ? "random" : options.book.c_str(),
                static_cast<unsigned long long>(options.seed));
    std::printf("first: wins %d  draws %d  losses %d   (illegal moves: %d)\n", t.wins, t.draws,
                t.losses, t.illegal);
    std::printf("score %.1f%%  Elo %+.0f (95%%: %+.0f .. %+.0f)\n", 100 * score, Elo(score),
                Elo(score - margin), Elo(score + margin));
    std::printf("time per move: first %.2f ms, second %.2f ms\n",
                t.first.ms / std::max(1LL, t.first.moves),
                t.second.ms / std::max(1LL, t.second.moves));
}

bool ReadOptions(int argc, char** argv, Options& options) {
    std::map<std::string, std::string> values;
    for (int i = 1; i + 1 < argc; i += 2) {
        values[argv[i]] = argv[i + 1];
    }
    if (argc % 2 == 0 || !values.contains("--first") || !values.contains("--second")) {
        std::cerr << "usage: match --first SEAT --second SEAT [--openings N] [--seed S] "
                     "[--jobs J] [--variant FILE] [--log FILE] [--book FILE]\n";
        return false;
    }
    options.first = values["--first"];
    options.second = values["--second"];
    if (values.contains("--openings")) {
        options.openings = std::stoi(values["--openings"]);
    }
    if (values.contains("--seed")) {
        options.seed = std::stoull(values["--seed"]);
    }
    if (values.contains("--jobs")) {
        options.jobs = std::max(1, std::stoi(values["--jobs"]));
    }
    if (values.contains("--log")) {
        options.log = values["--log"];
    }
    if (values.contains("--book")) {
        options.book = values["--book"];
    }
    if (values.contains("--variant")) {
        options.variant = values["--variant"];
    }
    return true;
}

}  // namespace
}  // namespace quorvane::match

int main(int argc, char** argv) {
    using namespace quorvane::match;
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        return 2;
    }
    std::vector<Opening> openings;
    try {
        if (options.book.empty()) {
            openings = MakeOpenings(options.openings.value_or(100), options.seed);
        } else {
            openings = ReadBook(options.book);
            const auto wanted = static_cast<std::size_t>(options.openings.value_or(0));
            if (wanted > openings.size()) {
                throw std::runtime_error("the book holds only " + std::to_string(openings.size()) +
                                         " openings");
            }
            if (wanted > 0) {
                openings.resize(wanted);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "match: " << e.what() << '\n';
        return 2;
    }
    const int games = 2 * static_cast<int>(openings.size());
    std::atomic<int> next{0};
    std::mutex mutex;
    Tally total;
    int done = 0;
    std::FILE* log = options.log.empty() ? nullptr : std::fopen(options.log.c_str(), "w");
    std::vector<std::jthread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&] {
            try {
                const auto first = MakeSeat(options.first, options.variant);
                const auto second = MakeSeat(options.second, options.variant);
                for (int game = next++; game < games; game = next++) {
                    Tally local;
                    std::vector<std::string> played;
                    std::uint64_t state = options.seed + static_cast<std::uint64_t>(game);
                    const int outcome =
                        PlayGame(openings[static_cast<std::size_t>(game / 2)], game % 2 == 0,
                                 *first, *second, quorvane::SplitMix64(state), local, played);
                    const std::lock_guard lock(mutex);
                    if (log) {
                        std::fprintf(log, "game %d first %s result %+d:", game,
                                     game % 2 == 0 ? "white" : "black", outcome);
                        for (const std::string& move : played) {
                            std::fprintf(log, " %s", move.c_str());
                        }
                        std::fprintf(log, "\n");
                    }
                    (outcome > 0 ? total.wins : outcome < 0 ? total.losses : total.draws) += 1;
                    total.illegal += local.illegal;
                    total.first.ms += local.first.ms;
                    total.first.moves += local.first.moves;
                    total.second.ms += local.second.ms;
                    total.second.moves += local.second.moves;
                    if (++done % 50 == 0) {
                        std::cerr << done << "/" << games << ": +" << total.wins << " ="
                                  << total.draws << " -" << total.losses << '\n';
                    }
                }
            } catch (const std::exception& e) {
                std::cerr << "match: " << e.what() << '\n';
                std::exit(1);
            }
        });
    }
    workers.clear();
    if (log) {
        std::fclose(log);
    }
    Print(options, total);
    return 0;
}
