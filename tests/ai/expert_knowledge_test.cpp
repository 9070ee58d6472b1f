// The expert's exact knowledge checked against a solver that plays every line to the end, on
// random small endings.

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "ai/expert/expert_position.h"
#include "ai/expert/expert_score.h"
#include "ai/expert/expert_search.h"
#include "ai/expert/race_analysis.h"
#include "rules/bit_board_utils.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

namespace S = expert_score;

// The game-theoretic value for the side to move: +1 win, 0 draw, -1 loss.
class Solver {
  public:
    // Negamax over the whole game tree: the value belongs to the side to move, so each child's
    // value changes sign on the way up. Pawns only advance, so a line of play cannot repeat a
    // position and the recursion ends. The memo can use the key alone because the key also tells
    // the side to move.
    int Solve(const ExpertPosition& position) {
        if (const auto known = memo_.find(position.Key()); known != memo_.end()) {
            return known->second;
        }
        // The worst value is the start, so the move loop only has to raise it.
        int value = -1;
        switch (position.Outcome()) {
            case ExpertOutcome::DRAWN:
                value = 0;
                break;
            case ExpertOutcome::WHITE_WINS:
                // The outcome names a colour, the value a mover: a White win with Black to move is
                // -1.
                value = position.BlackToMove() ? -1 : 1;
                break;
            case ExpertOutcome::BLACK_WINS:
                value = position.BlackToMove() ? 1 : -1;
                break;
            case ExpertOutcome::NOT_OVER: {
                ExpertMoveList list;
                position.GenerateMoves(list);
                // Nothing beats a win, so stopping at 1 still leaves an exact value to store.
                for (int i = 0; i < list.size && value < 1; ++i) {
                    value = std::max(
                        value, -Solve(position.After(list.moves[static_cast<std::size_t>(i)])));
                }
                break;
            }
        }
        memo_[position.Key()] = value;
        return value;
    }

  private:
    std::unordered_map<std::uint64_t, int> memo_;
};

// A few pawns of each colour on ranks 2..7, none sharing a square.
ExpertPosition RandomEnding(std::mt19937_64& random) {
    // Squares 8 to 55 are the 48 squares between the two outer ranks, so no pawn starts on a
    // promotion rank.
    std::uniform_int_distribution<int> square(8, 55);
    std::uniform_int_distribution<int> count(1, 3);
    Bitboard white = 0;
    Bitboard black = 0;
    for (int side = 0; side < 2; ++side) {
        for (int n = count(random); n > 0;) {
            const Bitboard mask = BitBoardUtils::GetMask(square(random));
            if (((white | black) & mask) == 0) {
                (side == 0 ? white : black) |= mask;
                // Counted only when the square was free; a collision draws again. At most six
                // pawns on 48 squares leave plenty of room.
                --n;
            }
        }
    }
    return ExpertPosition(BoardState(white, black, random() % 2 == 0));
}

TEST(ExpertKnowledgeTest, ProvenRacesAndDeadDrawsAgreeWithTheSolver) {
    std::mt19937_64 random(11);
    Solver solver;
    int races = 0;
    int draws = 0;
    for (int i = 0; i < 4000; ++i) {
        const ExpertPosition position = RandomEnding(random);
        if (position.Outcome() != ExpertOutcome::NOT_OVER) {
            continue;
        }
        if (const auto race = RaceAnalysis::ProvenRace(position)) {
            ++races;
            // A race verdict is win or loss, so a position the solver calls drawn fails here
            // whichever side the verdict favours.
            ASSERT_EQ(solver.Solve(position), race->sideToMoveWins ? 1 : -1)
                << FormatPosition(position.ToBoardState());
        }
        if (RaceAnalysis::IsDeadDraw(position)) {
            ++draws;
            ASSERT_EQ(solver.Solve(position), 0) << FormatPosition(position.ToBoardState());
        }
    }
    // Without these counts the test would also pass if neither kind of knowledge ever applied.
    EXPECT_GT(races, 100);
    EXPECT_GT(draws, 0);
}

TEST(ExpertKnowledgeTest, DeepSearchesFindTheSolverValue) {
    std::mt19937_64 random(12);
    Solver solver;
    ExpertSearch search(1);
    for (int i = 0; i < 150; ++i) {
        const ExpertPosition position = RandomEnding(random);
        if (position.Outcome() != ExpertOutcome::NOT_OVER) {
            continue;
        }
        search.NewGame();
        const SearchResult result = search.Search(position, SearchLimits{.depth = 30});
        const int value = solver.Solve(position);
        // An unproven score is an estimate and is not compared; the move chosen with it is still
        // checked below.
        if (S::IsProven(result.score)) {
            ASSERT_EQ(result.score > 0 ? 1 : -1, value);
        }
        // The chosen move keeps the value.
        ASSERT_EQ(-solver.Solve(position.After(result.best)), value);
    }
}

}  // namespace
}  // namespace quorvane
