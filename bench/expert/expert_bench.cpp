// Speed of the expert search, single-threaded: nodes per second at a fixed depth from a few
// positions of different kinds, and the effective branching factor of each iteration (nodes of
// depth d over nodes of depth d - 1), reported as counters. StopLatency: how long a running
// search, unlimited, takes to return after a stop request (median and worst of the runs, with 1 and 4
// threads).
//
//   build/release/bench/expert/expert_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ai/expert/expert_search.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

constexpr const char* kPositions[] = {
    "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -",
    "8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -",
    "8/p1p2p1p/1p2p3/3pP1p1/1P1P2P1/2P5/P4P1P/8 b -",
    "8/p4ppp/1p6/8/2P5/8/PP3PPP/8 w -",
};

void SearchToDepth(benchmark::State& state) {
    const ExpertPosition root(ParsePosition(kPositions[state.range(0)]));
    const int depth = static_cast<int>(state.range(1));
    std::uint64_t nodes = 0;
    std::vector<std::uint64_t> perIteration;
    for (auto _ : state) {
        ExpertSearch search(16);
        perIteration.clear();
        const SearchResult result =
            search.Search(root, SearchLimits{.depth = depth},
                          [&](const SearchIteration& it) { perIteration.push_back(it.nodes); });
        nodes += result.nodes;
        benchmark::DoNotOptimize(result.best);
    }
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["nodes"] = static_cast<double>(perIteration.empty() ? 0 : perIteration.back());
    // Nodes of the last iteration alone over those of the one before.
    if (perIteration.size() >= 3) {
        const std::size_t n = perIteration.size();
        state.counters["ebf"] = static_cast<double>(perIteration[n - 1] - perIteration[n - 2]) /
                                static_cast<double>(perIteration[n - 2] - perIteration[n - 3]);
    }
}
BENCHMARK(SearchToDepth)->ArgsProduct({{0, 1, 2, 3}, {8, 10, 12}})->Unit(benchmark::kMillisecond);

void StopLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int threads = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    int run = 0;
    for (auto _ : state) {
        ExpertSearch search(16);
        search.SetThreads(threads);
        // The start and the first middlegame: neither is solved within the wait (the others
        // are), so the stop is what ends each search.
        const ExpertPosition root(ParsePosition(kPositions[run % 2]));
        std::stop_source stop;  // unlike Stop(), heard even if asked before the search began
        auto running = std::async(std::launch::async, [&] {
            const SearchResult result = search.Search(root, SearchLimits{}, {}, stop.get_token());
            return std::make_pair(Clock::now(), result.best);
        });
        // Stop at different points of an iteration: 5 to 45 ms into the search.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 10 * (run % 5)));
        const Clock::time_point asked = Clock::now();
        stop.request_stop();
        const auto [returned, best] = running.get();
        benchmark::DoNotOptimize(best);
        const double ms = std::chrono::duration<double, std::milli>(returned - asked).count();
        if (ms < 0) {
            state.SkipWithError("the search ended before the stop");
            break;
        }
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        ++run;
    }
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["worst_ms"] = latencies.back();
}
BENCHMARK(StopLatency)->Arg(1)->Arg(4)->Iterations(50)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
