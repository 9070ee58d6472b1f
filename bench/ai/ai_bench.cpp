// How long the computer takes to choose a move, at each difficulty.
//
// ChooseMove: one search from each position of a fixed set, by a new player (an empty table,
// as on the first move of a game); reports nodes per move, nodes per second and the table's
// hit rate. MoveTimes: the whole set per iteration, reporting the median and the worst move.
// GameMoves: seeded games of a level against itself, timing every move as played (the table
// carries over from move to move, as in a game).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "ai/difficulty.h"
#include "ai/profile.h"
#include "rules/engine.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

struct BenchPosition {
    const char* name;
    const char* text;
};

constexpr BenchPosition kPositions[] = {
    {"opening_start", "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -"},
    {"opening_after_e4", "8/pppppppp/8/8/4P3/8/PPPP1PPP/8 b e3"},
    {"opening_centre", "8/ppp2ppp/3p4/4p3/3PP3/8/PPP2PPP/8 w -"},
    {"middle_tension", "8/pp3ppp/8/2pp4/4PP2/8/PPP3PP/8 w -"},
    {"middle_chains", "8/p4pp1/1p2p2p/2pP4/2P1P3/1P4P1/P4P1P/8 w -"},
    {"blocked_centre", "8/pp6/8/2p1p3/2P1P3/8/6PP/8 w -"},
    {"blocked_chains", "8/2p2p2/1p2p3/1P2P1p1/6P1/2P2P2/8/8 b -"},
    {"race_one_each", "8/p7/8/8/8/8/7P/8 w -"},
    {"race_two_each", "8/pp6/8/8/8/8/6PP/8 b -"},
    {"ending_locked", "8/8/2p5/1p1p4/1P1P4/2P5/8/8 w -"},
};
constexpr int kPositionCount = static_cast<int>(std::size(kPositions));

using Clock = std::chrono::steady_clock;

struct Search {
    Move move;
    double seconds;
    double cpuSeconds;  // the search thread's own processor time
    std::uint64_t nodes;
    TTable::Stats stats;
};

// Processor time of the calling thread: on a shared machine it shows what the search costs
// while the wall clock also counts the time other programs held the processor.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Search SearchOnce(Difficulty difficulty, const BoardState& position, std::uint64_t seed,
                  bool orderBelowRoot = true) {
    Engine engine;
    engine.SetBoard(position);
    AIPlayer player(Player::PlayerNum::TWO, Player::PlayerType::AI, position.BlacksTurn, engine,
                    Profile::Instance(difficulty, engine), seed);
    player.SetOrderBelowRoot(orderBelowRoot);
    const std::vector<Move> moves = engine.GetAllMoves(position.BlacksTurn);
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    const Move move = player.FindBest(moves);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double cpu = ThreadCpuSeconds() - cpuStart;
    return {move, elapsed.count(), cpu, player.Nodes(), player.lookup().stats()};
}

void ChooseMove(benchmark::State& state) {
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    const BenchPosition& bench = kPositions[state.range(1)];
    const BoardState position = ParsePosition(bench.text);
    std::uint64_t nodes = 0;
    std::int64_t hits = 0;
    std::int64_t accesses = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        const Search search = SearchOnce(difficulty, position, ++seed);
        benchmark::DoNotOptimize(search.move);
        state.SetIterationTime(search.seconds);
        nodes += search.nodes;
        hits += search.stats.hits;
        accesses += search.stats.accesses();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.SetLabel(std::string(DisplayName(difficulty)) + " " + bench.name);
    state.counters["nodes/move"] = static_cast<double>(nodes) / iterations;
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["hit%"] =
        accesses == 0 ? 0.0 : 100.0 * static_cast<double>(hits) / static_cast<double>(accesses);
}

void ReportSpread(benchmark::State& state, std::vector<double> millis) {
    std::sort(millis.begin(), millis.end());
    const std::size_t n = millis.size();
    const double median = n % 2 == 1 ? millis[n / 2] : (millis[n / 2 - 1] + millis[n / 2]) / 2;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = millis.back();
    state.counters["moves"] = static_cast<double>(n);
}

void MoveTimes(benchmark::State& state) {
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    std::vector<BoardState> positions;
    for (const BenchPosition& bench : kPositions) {
        positions.push_back(ParsePosition(bench.text));
    }
    std::vector<double> millis;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (const BoardState& position : positions) {
            const Search search = SearchOnce(difficulty, position, ++seed);
            seconds += search.seconds;
            millis.push_back(search.seconds * 1000);
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::string(DisplayName(difficulty)) + ", per position");
    ReportSpread(state, millis);
}

// 300 positions of every stage of a game, from seeded random play (the game still going on).
std::vector<BoardState> PlayoutPositions() {
    std::mt19937_64 random(20261223);
    std::vector<BoardState> positions;
    Engine engine;
    while (positions.size() < 300) {
        engine.NewGame();
        const int plies = static_cast<int>(random() % 40);
        for (int i = 0; i < plies && engine.GameOver() == Engine::RESULT_GAME_NOT_OVER; ++i) {
            const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
            engine.MakeMove(moves[random() % moves.size()]);
        }
        if (engine.GameOver() == Engine::RESULT_GAME_NOT_OVER) {
            positions.push_back(engine.GetBoardState());
        }
    }
    return positions;
}

// Each level over the fixed positions above and the positions of ChooseMove, a new player per
// search; the median and the worst move. A position's time is the best of the iterations: on a
// shared machine a single time mostly measures who else was running. The second argument turns
// the ordering below the root off (0) for the side-by-side figure.
void PlayoutMoveTimes(benchmark::State& state) {
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    const bool ordered = state.range(1) != 0;
    std::vector<BoardState> positions = PlayoutPositions();
    for (const BenchPosition& bench : kPositions) {
        positions.push_back(ParsePosition(bench.text));
    }
    std::vector<double> millis(positions.size(), 1e300);
    std::vector<double> cpuMillis(positions.size(), 1e300);
    std::uint64_t nodes = 0;
    std::uint64_t worstNodes = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The same seed each time: the same search, so the best time is that search's.
            const Search search = SearchOnce(difficulty, positions[i], i + 1, ordered);
            seconds += search.seconds;
            millis[i] = std::min(millis[i], search.seconds * 1000);
            cpuMillis[i] = std::min(cpuMillis[i], search.cpuSeconds * 1000);
            nodes += search.nodes;
            worstNodes = std::max(worstNodes, search.nodes);
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::string(DisplayName(difficulty)) + (ordered ? ", ordered" : ", unordered") +
                   ", " + std::to_string(positions.size()) + " positions");
    const double searches = static_cast<double>(positions.size()) * state.iterations();
    ReportSpread(state, millis);
    std::sort(cpuMillis.begin(), cpuMillis.end());
    state.counters["cpu_median_ms"] = cpuMillis[cpuMillis.size() / 2];
    state.counters["cpu_worst_ms"] = cpuMillis.back();
    state.counters["nodes/move"] = static_cast<double>(nodes) / searches;
    state.counters["worst_nodes"] = static_cast<double>(worstNodes);
}

// One seeded game of the level against itself; appends the time of every move and adds up the
// positions searched.
double PlayGame(Difficulty difficulty, std::uint64_t seed, std::vector<double>& millis,
                std::uint64_t& nodes) {
    Engine engine;
    AIPlayer white(Player::PlayerNum::ONE, Player::PlayerType::AI, false, engine,
                   Profile::Instance(difficulty, engine), 2 * seed);
    AIPlayer black(Player::PlayerNum::TWO, Player::PlayerType::AI, true, engine,
                   Profile::Instance(difficulty, engine), 2 * seed + 1);
    double seconds = 0;
    int result = Engine::RESULT_GAME_NOT_OVER;
    while (result == Engine::RESULT_GAME_NOT_OVER) {
        AIPlayer& mover = engine.GetBoardState().BlacksTurn ? black : white;
        const std::vector<Move> moves = engine.GetAllMoves(mover.IsBlack);
        const auto start = Clock::now();
        const Move move = mover.FindBest(moves);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        seconds += elapsed.count();
        millis.push_back(elapsed.count() * 1000);
        nodes += mover.Nodes();
        result = engine.MakeMove(move);
    }
    return seconds;
}

void GameMoves(benchmark::State& state) {
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    std::vector<double> millis;
    std::uint64_t nodes = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        state.SetIterationTime(PlayGame(difficulty, ++seed, millis, nodes));
    }
    state.SetLabel(std::string(DisplayName(difficulty)) + ", whole games");
    ReportSpread(state, millis);
    state.counters["nodes/move"] = static_cast<double>(nodes) / static_cast<double>(millis.size());
}

void EachDifficultyAndPosition(benchmark::internal::Benchmark* bench) {
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        for (int position = 0; position < kPositionCount; ++position) {
            bench->Args({difficulty, position});
        }
    }
}

BENCHMARK(ChooseMove)
    ->Apply(EachDifficultyAndPosition)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MoveTimes)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlayoutMoveTimes)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GameMoves)->DenseRange(0, 2)->Iterations(40)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
