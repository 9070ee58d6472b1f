// The expert search: exact knowledge, proven results, determinism, budgets and stopping.

#include "ai/expert/expert_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ai/expert/expert_evaluator.h"
#include "ai/expert/expert_score.h"
#include "ai/expert/race_analysis.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

namespace S = expert_score;

ExpertPosition At(const char* text) {
    return ExpertPosition(ParsePosition(text));
}

SearchResult SearchTo(const char* text, SearchLimits limits, std::uint64_t seed = 0) {
    ExpertSearch search(1);
    search.SetSeed(seed);
    return search.Search(At(text), limits);
}

struct RaceCase {
    const char* position;
    bool proven;
    bool sideToMoveWins;
    int plies;
};

TEST(RaceAnalysisTest, ProvesOnlyRacesThatCannotGoWrong) {
    const RaceCase cases[] = {
        // e2 and c7 both need five moves: the side to move arrives first.
        {"8/2p5/8/8/8/8/4P3/8 w -", true, true, 9},
        {"8/2p5/8/8/8/8/4P3/8 b -", true, true, 9},
        // e4 needs four moves against five: White wins even with Black to move.
        {"8/2p5/8/8/4P3/8/8/8 b -", true, false, 8},
        // A black pawn on d5 stands in e4's span: no runner, nothing proven.
        {"8/8/8/3p4/4P3/8/8/8 w -", false, false, 0},
        // White's own pawn on f5 could be captured onto e6's way: not a runner either.
        {"8/6p1/8/5P2/8/8/4P3/8 w -", false, false, 0},
    };
    for (const RaceCase& c : cases) {
        const std::optional<RaceVerdict> verdict = RaceAnalysis::ProvenRace(At(c.position));
        ASSERT_EQ(verdict.has_value(), c.proven) << c.position;
        if (verdict) {
            EXPECT_EQ(verdict->sideToMoveWins, c.sideToMoveWins) << c.position;
            EXPECT_EQ(verdict->plies, c.plies) << c.position;
        }
    }
}

TEST(RaceAnalysisTest, LockedFilesWithoutContactAreDrawn) {
    EXPECT_TRUE(RaceAnalysis::IsDeadDraw(At("8/p6p/8/8/8/8/P6P/8 w -")));
    EXPECT_TRUE(RaceAnalysis::IsDeadDraw(At("8/8/p7/P7/8/8/8/8 b -")));
    // b-file pawns can meet the a- or c-file pawns diagonally.
    EXPECT_FALSE(RaceAnalysis::IsDeadDraw(At("8/p7/8/8/8/8/1P6/8 w -")));
    EXPECT_FALSE(RaceAnalysis::IsDeadDraw(At("8/1p6/8/8/8/8/P1P5/8 w -")));
    // A pawn with no enemy ahead on its file is a passer.
    EXPECT_FALSE(RaceAnalysis::IsDeadDraw(At("8/p7/8/8/8/8/P6P/8 w -")));
}

// The search's verdicts agree with the game's rules in small positions searched to the end.
TEST(ExpertSearchTest, ProvenScoresMatchTheRules) {
    struct Case {
        const char* position;
        int score;
    };
    const Case cases[] = {
        {"8/4P3/8/8/8/8/7p/8 w -", S::WinIn(1)},   // e7-e8 wins at once
        {"8/8/8/8/8/8/4P2p/8 w -", S::LossIn(2)},  // h2-h1 cannot be stopped
        {"8/2p5/8/8/8/8/4P3/8 w -", S::WinIn(9)},  // the race
        {"8/p7/8/8/8/8/P7/8 w -", 0},              // the a-file closes: nobody can move
    };
    for (const Case& c : cases) {
        const SearchResult result = SearchTo(c.position, SearchLimits{.depth = 12});
        EXPECT_EQ(result.score, c.score) << c.position;
        EXPECT_FALSE(result.best.IsNone()) << c.position;
    }
}

TEST(ExpertSearchTest, FindsTheCaptureThatWins) {
    // c6 is blocked; taking d7 puts it on the 7th, two moves ahead of Black's b3 pawn.
    const SearchResult result = SearchTo("8/2pp4/2P5/8/8/1p6/7P/8 w -", SearchLimits{.depth = 4});
    EXPECT_EQ(result.best.ToUci(), "c6d7");
    EXPECT_EQ(result.score, S::WinIn(3));
}

TEST(ExpertSearchTest, SameBudgetAndSeedGiveTheSameSearch) {
    const char* text = "8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -";
    for (const std::uint64_t seed : {0ULL, 5ULL}) {
        const SearchResult a = SearchTo(text, SearchLimits{.nodes = 30000}, seed);
        const SearchResult b = SearchTo(text, SearchLimits{.nodes = 30000}, seed);
        EXPECT_EQ(a.best, b.best);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.nodes, b.nodes);
        EXPECT_EQ(a.pv, b.pv);
    }
}

TEST(ExpertSearchTest, KeepsToDepthAndNodeBudgets) {
    int iterations = 0;
    ExpertSearch search(1);
    const SearchResult byDepth =
        search.Search(ExpertPosition(), SearchLimits{.depth = 6}, [&](const SearchIteration& it) {
            ++iterations;
            EXPECT_EQ(it.depth, iterations);
            EXPECT_FALSE(it.pv.empty());
        });
    EXPECT_EQ(byDepth.depth, 6);
    EXPECT_EQ(iterations, 6);
    const SearchResult byNodes = SearchTo(kStartPosition.data(), SearchLimits{.nodes = 5000});
    EXPECT_LE(byNodes.nodes, 5000U);
    EXPECT_FALSE(byNodes.best.IsNone());
}

TEST(ExpertSearchTest, StopEndsAnUnlimitedSearchWithAMove) {
    for (const int threads : {1, 3}) {
        ExpertSearch search(4);
        search.SetThreads(threads);
        std::stop_source stop;
        auto running = std::async(std::launch::async, [&] {
            return search.Search(ExpertPosition(), SearchLimits{}, {}, stop.get_token());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.request_stop();
        ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const SearchResult result = running.get();
        EXPECT_FALSE(result.best.IsNone());
        EXPECT_GE(result.depth, 1);
    }
}

TEST(ExpertSearchTest, AStopRequestedBeforeTheSearchStillCounts) {
    ExpertSearch search(1);
    std::stop_source stop;
    stop.request_stop();
    std::vector<SearchIteration> heard;
    const SearchResult result = search.Search(
        ExpertPosition(), SearchLimits{}, [&](const SearchIteration& it) { heard.push_back(it); },
        stop.get_token());
    // The first iteration always finishes: a move, and a score that every root move was
    // searched for (a cut-short one came out as a proven loss).
    EXPECT_FALSE(result.best.IsNone());
    EXPECT_EQ(result.depth, 1);
    EXPECT_FALSE(expert_score::IsProven(result.score)) << result.score;
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].score, result.score);
    EXPECT_GT(heard[0].nodes, 16U);  // each of the 16 root moves and the root itself
}

TEST(ExpertSearchTest, AFinishedGameHasNoMove) {
    const SearchResult result = SearchTo("8/8/8/8/8/8/PPP5/8 b -", SearchLimits{.depth = 3});
    EXPECT_TRUE(result.best.IsNone());
    EXPECT_EQ(result.outcome, ExpertOutcome::WHITE_WINS);
}

TEST(ExpertSearchTest, RefusesEmptyBudgetsAndBadSettings) {
    ExpertSearch search(1);
    EXPECT_THROW((void)search.Search(ExpertPosition(), SearchLimits{.depth = 0}),
                 std::invalid_argument);
    EXPECT_THROW((void)search.Search(ExpertPosition(), SearchLimits{.nodes = 0}),
                 std::invalid_argument);
    EXPECT_THROW(search.SetThreads(0), std::invalid_argument);
    EXPECT_THROW(search.SetHashMegabytes(0), std::invalid_argument);
}

TEST(ExpertTableTest, KeepsEntriesByTheirFullKey) {
    ExpertTable table(1);
    const ExpertTableEntry entry{ExpertMove(52, 36, ExpertMoveKind::DOUBLE_PUSH), S::WinIn(3), 7,
                                 ExpertBound::EXACT};
    table.Store(0x1234, entry);
    const std::optional<ExpertTableEntry> found = table.Probe(0x1234);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->move, entry.move);
    EXPECT_EQ(found->score, entry.score);
    EXPECT_EQ(found->depth, 7);
    EXPECT_EQ(found->bound, ExpertBound::EXACT);
    EXPECT_FALSE(table.Probe(0x1235).has_value());
    table.Clear();
    EXPECT_FALSE(table.Probe(0x1234).has_value());
}

TEST(ExpertEvaluatorTest, IsSymmetricBetweenTheColours) {
    // The same structure mirrored top to bottom, colours swapped, scores the same for the mover.
    EXPECT_EQ(ExpertEvaluator::Evaluate(At("8/pp3p1p/2p1p1p1/3pP3/3P1P2/2P3P1/PP5P/8 w -")),
              ExpertEvaluator::Evaluate(At("8/pp5p/2p3p1/3p1p2/3Pp3/2P1P1P1/PP3P1P/8 b -")));
    EXPECT_EQ(ExpertEvaluator::Evaluate(ExpertPosition()), 0);
}

}  // namespace
}  // namespace quorvane
