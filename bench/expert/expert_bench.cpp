// Speed of the expert search, single-threaded: nodes per second at a fixed depth from a few
// positions of different kinds, and the effective branching factor of each iteration (nodes of
// depth d over nodes of depth d - 1), reported as counters.
//
//   build/release/bench/expert/expert_bench

#include <benchmark/benchmark.h>

#include <string>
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

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
