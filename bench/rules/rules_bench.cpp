// Speed of the rules engine: perft through the engine's own operations (on one thread and
// shared out), beside the setwise yardstick of setwise_perft.h on the same positions; making and
// undoing moves, and the outcome test.

#include <benchmark/benchmark.h>

#include <string_view>
#include <thread>
#include <vector>

#include "rules/engine.h"
#include "rules/parallel_perft.h"
#include "rules/perft.h"
#include "rules/position_text.h"
#include "setwise_perft.h"

namespace quorvane {
namespace {

// Two middle games: a locked centre with en passant pending, and an open, capture-rich one.
constexpr std::string_view kLockedCentre = "8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w d6";
constexpr std::string_view kOpenPosition = "8/p1p2p1p/1p2p3/3pP1p1/1P1P2P1/2P5/P4P1P/8 b -";

void RunPerft(benchmark::State& state, std::string_view position) {
    Engine engine;
    engine.SetBoard(ParsePosition(position));
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = Perft(engine).Count(depth);
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void BM_PerftStart(benchmark::State& state) {
    RunPerft(state, kStartPosition);
}
BENCHMARK(BM_PerftStart)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// The yardstick on the same position; it must agree with the engine's count to be a yardstick.
void RunSetwise(benchmark::State& state, std::string_view text) {
    const BoardState position = ParsePosition(text);
    const setwise::Position p{position.WhitePawns, position.BlackPawns,
                              position.EP.Available() ? position.EP.GetMask() : 0,
                              position.BlacksTurn};
    const int depth = static_cast<int>(state.range(0));
    Engine engine;
    engine.SetBoard(position);
    const std::uint64_t expected = Perft(engine).Count(depth);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = setwise::Count(p, depth);
        benchmark::DoNotOptimize(nodes);
    }
    if (nodes != expected) {
        state.SkipWithError("the setwise count differs from the engine's");
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void BM_SetwisePerftStart(benchmark::State& state) {
    RunSetwise(state, kStartPosition);
}
BENCHMARK(BM_SetwisePerftStart)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SetwisePerftOpenPosition(benchmark::State& state) {
    RunSetwise(state, kOpenPosition);
}
BENCHMARK(BM_SetwisePerftOpenPosition)->Arg(7)->Unit(benchmark::kMillisecond);

// perft --threads N: the start at depth 8, shared out; wall time, as the user waits for it.
void BM_ParallelPerftStart(benchmark::State& state) {
    const BoardState root = ParsePosition(kStartPosition);
    const int threads = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = ParallelPerft::Run(root, 8, threads, false).nodes;
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParallelPerftStart)
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PerftLockedCentre(benchmark::State& state) {
    RunPerft(state, kLockedCentre);
}
BENCHMARK(BM_PerftLockedCentre)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_PerftOpenPosition(benchmark::State& state) {
    RunPerft(state, kOpenPosition);
}
BENCHMARK(BM_PerftOpenPosition)->Arg(7)->Unit(benchmark::kMillisecond);

// Perft that makes every last-ply move to classify it, as `perft --outcomes` does.
void BM_PerftStartWithOutcomes(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Perft(engine).Divide(static_cast<int>(state.range(0)), true));
    }
}
BENCHMARK(BM_PerftStartWithOutcomes)->Arg(6)->Unit(benchmark::kMillisecond);

// One MakeMove and its UndoMove per iteration, cycling through the moves of a position.
void BM_MakeUndo(benchmark::State& state) {
    Engine engine;
    engine.SetBoard(ParsePosition(kOpenPosition));
    const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.MakeMove(moves[i]));
        engine.UndoMove();
        i = i + 1 == moves.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_MakeUndo);

void BM_GameOver(benchmark::State& state, std::string_view position) {
    Engine engine;
    engine.SetBoard(ParsePosition(position));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GameOver());
    }
}
BENCHMARK_CAPTURE(BM_GameOver, start, kStartPosition);
BENCHMARK_CAPTURE(BM_GameOver, open_position, kOpenPosition);
// Every pawn blocked: both availability tests run to the end before the draw is found.
BENCHMARK_CAPTURE(BM_GameOver, all_blocked, std::string_view("8/8/8/p1p1p1p1/P1P1P1P1/8/8/8 w -"));

void BM_GetAllMoves(benchmark::State& state) {
    Engine engine;
    engine.SetBoard(ParsePosition(kOpenPosition));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GetAllMoves(true));
    }
}
BENCHMARK(BM_GetAllMoves);

}  // namespace
}  // namespace quorvane
