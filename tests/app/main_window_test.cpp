/*
 * Tests MainWindow directly, without the application harness. Each test shows a window, starts a
 * game and reads the outcome from the labels, the game or the hint controller. Passing true to
 * StartGame gives the user Black, so the computer moves first. Where a test needs the engine's
 * answer, it steps the frame loop by hand until the answer is there, and fails after twenty
 * seconds of real time.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

#include "play/board.h"
#include "play/game.h"
#include "play/hint_controller.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/tap.h"

namespace quorvane {
namespace {

// The name must belong to a label of the window, because the result of findChild is used
// unchecked.
QString Caption(MainWindow& window, const char* name) {
    return window.findChild<QLabel*>(name)->text();
}

void TapSquare(MainWindow& window, const char* label) {
    Tap(*window.board().allSquares().at(BitBoardUtils::GetSquareNumber(label)));
}

TEST(MainWindowTest, ShowsTheCaptionsOfEitherColourAndTheTurn) {
    MainWindow window;
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_MEDIUM);
    EXPECT_EQ(Caption(window, "UpColor"), "AI (Black)");
    EXPECT_EQ(Caption(window, "DownColor"), "You (White)");
    EXPECT_EQ(Caption(window, "DownStatus"), "White's turn");
    EXPECT_TRUE(window.board().whiteAtTheBottom());

    // A second game in the same window shows that the captions and the board's side are set anew
    // at each start.
    window.StartGame(true, Difficulty::DIFFICULTY_EASY);
    EXPECT_EQ(Caption(window, "UpColor"), "AI (White)");
    EXPECT_EQ(Caption(window, "DownColor"), "You (Black)");
    EXPECT_FALSE(window.board().whiteAtTheBottom());
}

TEST(MainWindowTest, PlaysAMoveAndTheFrameLoopBringsTheReply) {
    MainWindow window;
    window.resize(560, 700);
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_HARD);
    TapSquare(window, "e2");
    TapSquare(window, "e4");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (window.game().IsAIsTurn()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        window.frameLoop().Step();
        // The search runs in real time, so the loop pauses instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The user's move and one reply.
    EXPECT_EQ(window.game().engine().MoveStack().size(), 2u);
    EXPECT_EQ(Caption(window, "DownStatus"), "White's turn");
    window.grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/main_window.png"));
}

// Closing while the computer thinks must stop and join its search (ASan/TSan watch the rest).
TEST(MainWindowTest, ClosingWhileTheComputerThinksTearsDownCleanly) {
    // Repeated because the point the search has reached at closing varies between rounds.
    for (int i = 0; i < 5; ++i) {
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->StartGame(true, Difficulty::DIFFICULTY_HARD);
        EXPECT_TRUE(window->game().IsAIsTurn());
        window->close();
        // Destroys the window within the round, with the search begun at most moments ago.
        window.reset();
    }
}

TEST(MainWindowTest, TheHintControlAndTheHKeyAskForAHint) {
    MainWindow window;
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_EASY);
    auto* button = window.findChild<QPushButton*>("Hint");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Tap(*button));
    EXPECT_TRUE(window.hint().Thinking());
    // Ends the request made by the button; otherwise Thinking() would still be true below and
    // prove nothing about the key.
    window.hint().Cancel();
    // Shortcuts go to the active window.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_H);
    EXPECT_TRUE(window.hint().Thinking());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!window.hint().suggestion()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        window.frameLoop().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    window.grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/main_window_hint.png"));
}

}  // namespace
}  // namespace quorvane
