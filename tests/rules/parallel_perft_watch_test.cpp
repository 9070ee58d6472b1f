#include <gtest/gtest.h>

#include <cstddef>
#include <stop_token>
#include <vector>

#include "rules/engine.h"
#include "rules/parallel_perft.h"
#include "rules/perft.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

// b7-b8 ends the game at once; the other root moves have whole trees below them.
constexpr const char* kPosition = "8/1P1ppppp/8/8/8/8/P1PPPPPP/8 w -";
constexpr int kDepth = 5;

PerftReport OneThread(const BoardState& root, bool withOutcomes) {
    Engine engine;
    engine.SetBoard(root);
    return Perft(engine).Divide(kDepth, withOutcomes);
}

// Each root move is reported once, as soon as it is counted, with one thread's count for it;
// the finished numbers run 1..N; the report is the unwatched one.
TEST(ParallelPerftWatchTest, ReportsEveryRootMoveOnceWithItsFinalCount) {
    const BoardState root = ParsePosition(kPosition);
    const PerftReport one = OneThread(root, true);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::vector<std::size_t> finished;
        std::vector<PerftDivision> reported;
        PerftWatch watch;
        watch.onRootMoveDone = [&](std::size_t n, const PerftDivision& division) {
            finished.push_back(n);
            reported.push_back(division);
        };
        const ParallelPerftReport many = ParallelPerft::Run(root, kDepth, threads, true, watch);
        EXPECT_TRUE(many.complete);
        EXPECT_EQ(many.nodes, one.nodes);
        EXPECT_EQ(many.outcomes, one.outcomes);
        ASSERT_EQ(reported.size(), one.divisions.size());
        for (std::size_t i = 0; i < finished.size(); ++i) {
            EXPECT_EQ(finished[i], i + 1);
        }
        for (const PerftDivision& expected : one.divisions) {
            std::size_t seen = 0;
            for (const PerftDivision& division : reported) {
                if (division.move.ToString() == expected.move.ToString()) {
                    ++seen;
                    EXPECT_EQ(division.nodes, expected.nodes) << expected.move.ToString();
                }
            }
            EXPECT_EQ(seen, 1U) << expected.move.ToString();
        }
    }
}

// A stop asked for while counting keeps only whole root moves: each one kept has exactly one
// thread's count and tallies, in generation order, and the report says it is partial.
TEST(ParallelPerftWatchTest, AStopKeepsOnlyRootMovesCountedToTheEnd) {
    const BoardState root = ParsePosition(kPosition);
    const PerftReport one = OneThread(root, true);
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        std::stop_source stop;
        PerftWatch watch;
        watch.stop = stop.get_token();
        std::size_t calls = 0;
        watch.onRootMoveDone = [&](std::size_t, const PerftDivision& division) {
            ++calls;
            if (division.nodes > 0) {
                stop.request_stop();
            }
        };
        const ParallelPerftReport part = ParallelPerft::Run(root, kDepth, threads, true, watch);
        EXPECT_FALSE(part.complete);
        EXPECT_EQ(part.divisions.size(), calls);
        ASSERT_LT(part.divisions.size(), one.divisions.size());
        std::size_t j = 0;
        std::uint64_t nodes = 0;
        for (const PerftDivision& division : part.divisions) {
            while (j < one.divisions.size() &&
                   one.divisions[j].move.ToString() != division.move.ToString()) {
                ++j;
            }
            ASSERT_LT(j, one.divisions.size()) << "out of order: " << division.move.ToString();
            EXPECT_EQ(division.nodes, one.divisions[j].nodes);
            nodes += division.nodes;
        }
        EXPECT_EQ(part.nodes, nodes);
        std::uint64_t tallied = 0;
        for (const std::uint64_t n : part.outcomes) {
            tallied += n;
        }
        EXPECT_EQ(tallied, nodes);
    }
}

TEST(ParallelPerftWatchTest, AStopBeforeTheStartCountsNothingButTheFinishedGames) {
    std::stop_source stop;
    stop.request_stop();
    PerftWatch watch;
    watch.stop = stop.get_token();
    const ParallelPerftReport none =
        ParallelPerft::Run(ParsePosition(kPosition), kDepth, 4, false, watch);
    EXPECT_FALSE(none.complete);
    EXPECT_EQ(none.nodes, 0U);
    ASSERT_EQ(none.divisions.size(), 1U);
    EXPECT_EQ(none.divisions[0].move.ToString(), "W: b7-b8");
    EXPECT_EQ(none.divisions[0].nodes, 0U);
}

}  // namespace
}  // namespace quorvane
