/*
 * Checks the perft counters three ways: against the plain reference rules, against each other, and
 * against a few numbers that can be worked out by hand. One table of positions feeds the reference
 * comparison, the parallel comparison, the outcome coverage check and the engine-free count, so a
 * new row is picked up by all four. Each position is parsed into a BoardState that an Engine holds
 * while Perft counts from it. The rest covers finished games, depth zero, several engines at once
 * and the outcome names.
 */
#include "rules/perft.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "reference_rules.h"
#include "rules/engine.h"
#include "rules/parallel_perft.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

struct PerftCase {
    // Also becomes the test's name, with characters other than letters and digits turned into
    // underscores, so two rows must not differ in punctuation alone.
    const char* name;
    const char* position;
    int maxDepth;  // every depth from 1 up to this one is checked
};

// Chosen to exercise en passant both ways, blocked pawns, captures at the edges, races to the
// last rank, games that end before the last ply, and between them every kind of outcome.
const PerftCase kCases[] = {
    {"start", "8/pppppppp/8/8/8/8/PPPPPPPP/8 w -", 4},
    {"white en passant", "8/ppp2ppp/8/3pP3/8/8/PPP2PPP/8 w d6", 4},
    {"black en passant", "8/pp3ppp/8/8/2pPp3/8/PP3PPP/8 b d3", 4},
    {"en passant toward the a-file", "8/pp4pp/8/2pPp3/8/8/PP4PP/8 w c6", 4},
    {"blocked chain", "8/6p1/8/p1p5/P1P5/8/6P1/8 w -", 5},
    {"white runs out of moves", "8/4p3/7p/p7/P6P/8/8/8 w -", 3},
    {"last-rank race", "8/2P4p/8/1p6/6P1/8/P4p2/8 w -", 5},
    {"edge captures", "8/p6p/1P4P1/8/8/1p4p1/P6P/8 b -", 5},
    {"double push leaves Black without moves", "8/8/8/3p4/8/2p5/2PP4/8 w -", 3},
    {"black eliminates or promotes", "8/8/8/8/2p5/1P6/p7/8 b -", 5},
    {"white eliminates", "8/8/8/3p4/4P3/8/8/8 w -", 3},
    {"middle game", "8/2p2p2/1p4p1/1P1pP1P1/2P5/5P2/8/8 b -", 5},
    {"second middle game", "8/p1p2p1p/1p2p3/3pP1p1/1P1P2P1/2P5/P4P1P/8 b -", 4},
};

class PerftAgainstReference : public testing::TestWithParam<PerftCase> {};

// Runs the reference and the engine from the same root and compares totals, outcome tallies and
// the count under each root move. One Perft object serves all the counts, so each walk must leave
// the engine at the root for the next.
void CheckDepth(const BoardState& root, int depth) {
    const reference::RefPosition refRoot = reference::RefPosition::From(root);
    Engine engine;
    engine.SetBoard(root);
    Perft perft(engine);
    const PerftReport report = perft.Divide(depth, true);
    const reference::RefPerft expected = reference::Perft(refRoot, depth);
    EXPECT_EQ(report.nodes, expected.nodes);
    EXPECT_EQ(report.outcomes, expected.outcomes);
    EXPECT_EQ(perft.Count(depth), expected.nodes) << "the counting path without outcomes";
    EXPECT_EQ(perft.Divide(depth, false).nodes, expected.nodes);

    // A child that ends the game is a leaf worth 1 at depth 1, since the last ply is counted
    // finished or not. At greater depths it has no leaves below it, but it must still be listed,
    // with 0.
    std::map<std::string, std::uint64_t> expectedDivisions;
    for (const reference::RefMove& move : reference::Moves(refRoot)) {
        const reference::RefPosition child = reference::Play(refRoot, move);
        const bool over = reference::Judge(child).result != Engine::RESULT_GAME_NOT_OVER;
        expectedDivisions[reference::Label(move, refRoot.blackToMove)] =
            depth == 1 ? 1 : (over ? 0 : reference::Perft(child, depth - 1).nodes);
    }
    // Maps keyed by label ignore the order of the root moves, so only the moves and their counts
    // are compared here.
    std::map<std::string, std::uint64_t> divisions;
    for (const PerftDivision& division : report.divisions) {
        divisions[division.move.ToString()] = division.nodes;
    }
    EXPECT_EQ(divisions, expectedDivisions);

    // Perft leaves the engine as it found it.
    EXPECT_TRUE(engine.MoveStack().empty());
    // Hash and side to move get their own checks below, so the test does not depend on which
    // fields Equals covers.
    EXPECT_TRUE(engine.GetBoardState().Equals(root));
    EXPECT_EQ(engine.GetBoardState().Hash, root.Hash);
    EXPECT_EQ(engine.GetBoardState().BlacksTurn, root.BlacksTurn);
}

TEST_P(PerftAgainstReference, CountsOutcomesAndDivisionsAgree) {
    const BoardState root = ParsePosition(GetParam().position);
    for (int depth = 1; depth <= GetParam().maxDepth; ++depth) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        CheckDepth(root, depth);
    }
}

// gtest accepts only letters, digits and underscores in a parameter name, and the names must be
// unique: "last-rank race" becomes last_rank_race.
INSTANTIATE_TEST_SUITE_P(Positions, PerftAgainstReference, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PerftCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters: std::isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Every thread count, on every row and depth of the table, gives one thread's report: the same
// total, the same count for each root move in the same order, the same outcome tallies.
TEST(ParallelPerftTest, AnyNumberOfThreadsGivesOneThreadsReport) {
    for (const PerftCase& c : kCases) {
        const BoardState root = ParsePosition(c.position);
        Engine engine;
        engine.SetBoard(root);
        for (int depth = 1; depth <= c.maxDepth; ++depth) {
            for (const bool withOutcomes : {false, true}) {
                const PerftReport one = Perft(engine).Divide(depth, withOutcomes);
                // Includes more threads than there are root moves: "white eliminates" has two,
                // e4-e5 and e4xd5, against 3 and 8 threads.
                for (const int threads : {1, 2, 3, 8}) {
                    SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(depth) + ", " +
                                 std::to_string(threads) + " threads");
                    const PerftReport many = ParallelPerft::Run(root, depth, threads, withOutcomes);
                    EXPECT_EQ(many.nodes, one.nodes);
                    EXPECT_EQ(many.outcomes, one.outcomes);
                    // Fatal on a mismatch, because the loop below indexes both lists by the length
                    // of one.
                    ASSERT_EQ(many.divisions.size(), one.divisions.size());
                    for (std::size_t i = 0; i < one.divisions.size(); ++i) {
                        EXPECT_EQ(many.divisions[i].move.ToString(),
                                  one.divisions[i].move.ToString());
                        EXPECT_EQ(many.divisions[i].nodes, one.divisions[i].nodes);
                    }
                }
            }
        }
    }
}

// Black has no pawns here, so White has already won. At depth 4 no leaf can be reached and the
// report is empty; at depth 0 the root is itself the one leaf, and its outcome is tallied.
TEST(ParallelPerftTest, AFinishedGameOrDepthZeroNeedsNoThreads) {
    const BoardState over(BitBoardUtils::SecondRank, 0);
    const PerftReport finished = ParallelPerft::Run(over, 4, 8, true);
    EXPECT_EQ(finished.nodes, 0U);
    EXPECT_TRUE(finished.divisions.empty());
    const PerftReport here = ParallelPerft::Run(over, 0, 8, true);
    EXPECT_EQ(here.nodes, 1U);
    EXPECT_EQ(here.outcomes[static_cast<std::size_t>(PerftOutcome::WHITE_ELIMINATION)], 1U);
}

// Keeps the table above honest: between them its positions reach every kind of outcome.
TEST(PerftTest, TheCasesReachEveryOutcome) {
    // Tallies are summed over all rows and depths, as no single row has to reach every outcome.
    std::array<std::uint64_t, kPerftOutcomeCount> total{};
    for (const PerftCase& c : kCases) {
        Engine engine;
        engine.SetBoard(ParsePosition(c.position));
        for (int depth = 1; depth <= c.maxDepth; ++depth) {
            const PerftReport report = Perft(engine).Divide(depth, true);
            for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
                total[i] += report.outcomes[i];
            }
        }
    }
    for (std::size_t i = 0; i < kPerftOutcomeCount; ++i) {
        EXPECT_GT(total[i], 0U) << ToString(static_cast<PerftOutcome>(i));
    }
}

// The tables, keys and move generators are shared by every engine; engines on different threads
// (the search's and the main thread's) must not disturb each other.
TEST(PerftTest, EnginesOnSeveralThreadsAgree) {
    constexpr int kThreads = 4;
    // Sized up front, so the elements stay where they are while each thread writes its own; no
    // lock is needed.
    std::vector<std::uint64_t> counts(kThreads);
    {
        // The threads join when this vector goes out of scope, which makes the counts complete
        // before they are read below.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            threads.emplace_back([&counts, t] {
                Engine engine;
                counts[static_cast<std::size_t>(t)] = Perft(engine).Count(4);
            });
        }
    }
    Engine engine;
    const std::uint64_t expected = Perft(engine).Count(4);
    for (const std::uint64_t count : counts) {
        EXPECT_EQ(count, expected);
    }
}

TEST(PerftTest, CountsThatFollowFromTheRules) {
    Engine engine;
    Perft perft(engine);
    EXPECT_EQ(perft.Count(0), 1U);
    // Each of White's eight pawns can step one or two squares: 8 * 2 = 16. Black's eight can
    // answer in as many ways, giving 16 * 16 = 256 at depth 2.
    EXPECT_EQ(perft.Count(1), 16U);
    EXPECT_EQ(perft.Count(2), 256U);  // no move of either side can interfere yet
}

TEST(PerftTest, AFinishedGameIsNotExpanded) {
    Engine engine;
    engine.SetBoard(BoardState(BitBoardUtils::SecondRank, 0));  // Black already eliminated
    Perft perft(engine);
    EXPECT_EQ(perft.Count(3), 0U);
    const PerftReport report = perft.Divide(2, true);
    EXPECT_TRUE(report.divisions.empty());
    EXPECT_EQ(report.nodes, 0U);
    // The same position gives 0 nodes at depth 3 and 1 node at depth 0: depth 0 asks for the
    // position itself, the others for what can follow it.
    const PerftReport here = perft.Divide(0, true);
    EXPECT_EQ(here.nodes, 1U);
    EXPECT_EQ(here.outcomes[static_cast<std::size_t>(PerftOutcome::WHITE_ELIMINATION)], 1U);
}

// The engine-free entry point counts what the engine's perft counts, finished games included.
TEST(PerftTest, CountFromAPositionMatchesTheEnginesCount) {
    // A finished game goes in first, ahead of the table's rows.
    std::vector<BoardState> positions{BoardState(BitBoardUtils::SecondRank, 0)};
    for (const PerftCase& c : kCases) {
        positions.push_back(ParsePosition(c.position));
    }
    for (const BoardState& position : positions) {
        Engine engine;
        engine.SetBoard(position);
        // Starts at 0 so that the root counted as its own leaf is compared too.
        for (int depth = 0; depth <= 3; ++depth) {
            SCOPED_TRACE(FormatPosition(position) + " depth " + std::to_string(depth));
            EXPECT_EQ(Perft::CountFrom(position, depth), Perft(engine).Count(depth));
        }
    }
}

TEST(PerftTest, OutcomeNames) {
    EXPECT_EQ(ToString(PerftOutcome::WHITE_LAST_RANK), "white-last-rank");
    EXPECT_EQ(ToString(PerftOutcome::NOT_OVER), "not-over");
}

}  // namespace
}  // namespace quorvane
