/*
 * Tests the hint search as a player meets it: a request starts a search, a drained frame brings
 * its suggestion, and the suggested move's two squares are tinted on the board. The fixture wires
 * board, game and hint controller around one dispatcher and runs frames only when a test calls
 * FrameStep, so each test decides when a result may land. The other tests cut a hint short with a
 * tap or a new game, or ask for one when it is not the user's turn.
 */
#include "play/hint_controller.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "play/board.h"
#include "play/color.h"
#include "play/dispatcher.h"
#include "play/game.h"
#include "play/square.h"
#include "support/tap.h"

namespace quorvane {
namespace {

class HintControllerTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, not in the order of this list: the loop needs the
    // clock, the board needs loop and page, and the hint controller needs game, board and
    // dispatcher. Moving a declaration below its user would hand out a reference to an object not
    // yet built.
    HintControllerTest()
        : loop(clock),
          board(new Board(loop, &page)),
          game(*board, dispatcher),
          hint(game, *board, dispatcher) {
        page.resize(500, 500);
        board->resize(500, 500);
        page.show();
        game.SetAISeed(3);
    }

    Square& At(int number) { return *board->allSquares().at(number); }

    // Drains frame by frame until the hint shows, within a generous deadline.
    void WaitForHint() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!hint.suggestion()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no hint came";
            // The suggestion appears only through a frame, so sleeping alone would wait until the
            // deadline.
            game.FrameStep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Counts over the whole board, so a test also notices a tint left on a square it did not name.
    int TintedSquares() {
        return static_cast<int>(std::count_if(
            board->allSquares().begin(), board->allSquares().end(), [this](const auto& entry) {
                return entry.second->tint() == board->allowedMovesHighlightColor();
            }));
    }

    ManualClock clock;
    FrameLoop loop;
    QWidget page;
    Board* board;
    Dispatcher dispatcher;
    Game game;
    HintController hint;
};

TEST_F(HintControllerTest, TintsBothSquaresOfALegalMoveForTheUser) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    hint.RequestHint();
    EXPECT_TRUE(hint.Thinking());
    WaitForHint();
    EXPECT_FALSE(hint.Thinking());
    const Move move = *hint.suggestion();
    const std::vector<Move> legal = game.engine().GetAllMoves(false);
    EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move.Label();
    EXPECT_EQ(At(move.From).tint(), board->allowedMovesHighlightColor());
    EXPECT_EQ(At(move.To).tint(), board->allowedMovesHighlightColor());
    EXPECT_EQ(TintedSquares(), 2);
}

TEST_F(HintControllerTest, ATapRemovesTheHintBeforeTheGameHandlesIt) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    hint.RequestHint();
    WaitForHint();
    const Move move = *hint.suggestion();
    ASSERT_TRUE(Tap(At(move.From)));
    EXPECT_FALSE(hint.suggestion());
    // What is tinted now is the game's own: the targets of the tapped pawn.
    EXPECT_EQ(TintedSquares(),
              static_cast<int>(game.engine().GetMovesFrom(move.From, false).size()));
}

TEST_F(HintControllerTest, ATapWhileThinkingCancelsTheSearch) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    hint.RequestHint();
    // Square 0 is a8, empty at the start, so the tap selects nothing and the board must end with
    // no tint at all.
    ASSERT_TRUE(Tap(At(0)));
    EXPECT_FALSE(hint.Thinking());
    // Gives a result that was already queued its chance to arrive; the cancelled search must still
    // show nothing.
    game.FrameStep();
    EXPECT_FALSE(hint.suggestion());
    EXPECT_EQ(TintedSquares(), 0);
}

TEST_F(HintControllerTest, NoHintWhileTheComputerIsToMoveAndNewGameCancels) {
    game.NewGameInit(true, Difficulty::DIFFICULTY_EASY);  // the computer plays White first
    // The computer's move reaches the game only when a frame drains it.
    ASSERT_TRUE(game.IsAIsTurn());
    EXPECT_FALSE(hint.CanHint());
    // A request made while CanHint is false is ignored, not kept for later.
    hint.RequestHint();
    EXPECT_FALSE(hint.Thinking());
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    hint.RequestHint();
    ASSERT_TRUE(hint.Thinking());
    game.NewGameInit(false, Difficulty::DIFFICULTY_MEDIUM);
    EXPECT_FALSE(hint.Thinking());
    game.FrameStep();
    EXPECT_FALSE(hint.suggestion());
}

}  // namespace
}  // namespace quorvane
