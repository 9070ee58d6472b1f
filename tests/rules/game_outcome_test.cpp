#include "rules/game_outcome.h"

#include <gtest/gtest.h>

#include "rules/board_state.h"
#include "rules/perft.h"

namespace quorvane {
namespace {

using WM = Engine::WinMethod;

struct OutcomeCase {
    int result;
    WM method;          // what the engine last recorded
    WM expectedMethod;  // what the outcome carries
    bool over, draw, whiteWon, blackWon;
    PerftOutcome tally;
};

// A draw and a game not over carry NONE whatever verdict the engine kept from before.
const OutcomeCase kOutcomes[] = {
    {Engine::RESULT_WHITE_WINS, WM::ELIMINATION, WM::ELIMINATION, true, false, true, false,
     PerftOutcome::WHITE_ELIMINATION},
    {Engine::RESULT_WHITE_WINS, WM::LAST_RANK_REACHED, WM::LAST_RANK_REACHED, true, false, true,
     false, PerftOutcome::WHITE_LAST_RANK},
    {Engine::RESULT_WHITE_WINS, WM::NO_MOVES, WM::NO_MOVES, true, false, true, false,
     PerftOutcome::WHITE_NO_MOVES},
    {Engine::RESULT_BLACK_WINS, WM::ELIMINATION, WM::ELIMINATION, true, false, false, true,
     PerftOutcome::BLACK_ELIMINATION},
    {Engine::RESULT_BLACK_WINS, WM::LAST_RANK_REACHED, WM::LAST_RANK_REACHED, true, false, false,
     true, PerftOutcome::BLACK_LAST_RANK},
    {Engine::RESULT_BLACK_WINS, WM::NO_MOVES, WM::NO_MOVES, true, false, false, true,
     PerftOutcome::BLACK_NO_MOVES},
    {Engine::RESULT_DRAWN, WM::NO_MOVES, WM::NONE, true, true, false, false, PerftOutcome::DRAWN},
    {Engine::RESULT_DRAWN, WM::ELIMINATION, WM::NONE, true, true, false, false,
     PerftOutcome::DRAWN},
    {Engine::RESULT_GAME_NOT_OVER, WM::LAST_RANK_REACHED, WM::NONE, false, false, false, false,
     PerftOutcome::NOT_OVER},
};

TEST(GameOutcomeTest, ClassifiesEveryVerdict) {
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(std::string(ToString(c.tally)) + " from " + std::string(ToString(c.method)));
        const GameOutcome outcome = GameOutcome::Of(c.result, c.method);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.winMethod, c.expectedMethod);
        EXPECT_EQ(outcome.IsOver(), c.over);
        EXPECT_EQ(outcome.IsDraw(), c.draw);
        EXPECT_EQ(outcome.WhiteWon(), c.whiteWon);
        EXPECT_EQ(outcome.BlackWon(), c.blackWon);
        // The user's view: a win for the user's colour, a loss for the other, neither in a draw.
        EXPECT_EQ(outcome.UserWon(false), c.whiteWon);
        EXPECT_EQ(outcome.UserWon(true), c.blackWon);
        EXPECT_EQ(outcome.UserLost(false), c.blackWon);
        EXPECT_EQ(outcome.UserLost(true), c.whiteWon);
        EXPECT_EQ(ClassifyOutcome(outcome), c.tally);
    }
}

TEST(GameOutcomeTest, ADrawAfterAWinningVerdictInTheSameEngineCarriesNone) {
    Engine engine;
    engine.SetBoard(BoardState(BitBoardUtils::SecondRank, 0));
    ASSERT_EQ(engine.GameOver(), Engine::RESULT_WHITE_WINS);  // leaves ELIMINATION behind
    // White on a4, Black on a5: both blocked, nothing to capture.
    engine.SetBoard(BoardState(BitBoardUtils::GetMask(32), BitBoardUtils::GetMask(24)));
    const GameOutcome outcome = GameOutcome::Of(engine);
    EXPECT_TRUE(outcome.IsDraw());
    EXPECT_EQ(outcome.winMethod, WM::NONE);
    EXPECT_EQ(engine.winMethod, WM::ELIMINATION) << "the engine itself keeps its last verdict";
    EXPECT_EQ(outcome.WinnerName(), "");
    EXPECT_EQ(GameOutcome::Of(Engine::RESULT_BLACK_WINS, WM::NO_MOVES).WinnerName(), "Black");
}

}  // namespace
}  // namespace quorvane
