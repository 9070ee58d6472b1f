// The hint on the game page: the Hint control and the H key ask the expert engine for a move,
// whose two squares are then tinted on the board.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <thread>

#include "app_harness.h"
#include "play/color.h"
#include "play/hint_controller.h"
#include "play_helpers.h"

namespace quorvane {
namespace {

void WaitForHint(AppHarness& app) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!app.window->hint().suggestion()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no hint came";
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(HintTest, TheControlAndTheHKeyTintASuggestedMove) {
    AppHarness app;
    app.Frame();
    app.Frame();
    StartGameFromTheTitle(app, "White", "Easy");
    HintController& hint = app.window->hint();
    ASSERT_TRUE(Tap(app.Element("GameBoardPage/Hint")));
    EXPECT_TRUE(hint.Thinking());
    WaitForHint(app);
    const Move move = *hint.suggestion();
    const Board& board = app.window->gameElement().board();
    EXPECT_EQ(board.allSquares().at(move.From)->tint(), board.allowedMovesHighlightColor());
    EXPECT_EQ(board.allSquares().at(move.To)->tint(), board.allowedMovesHighlightColor());
    app.window->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/game_page_hint.png"));

    // Playing the suggested move clears it; on the next turn the key asks again.
    TapMove(app, move);
    EXPECT_FALSE(hint.suggestion());
    WaitForTheComputer(app);
    QApplication::setActiveWindow(app.window.get());
    QTest::keyClick(app.window.get(), Qt::Key_H);
    EXPECT_TRUE(hint.Thinking());
    WaitForHint(app);
}

}  // namespace
}  // namespace quorvane
