#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <thread>

#include "play/board.h"
#include "play/game.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/tap.h"
#include "support/test_services.h"

namespace quorvane {
namespace {

QString Caption(MainWindow& window, const char* name) {
    return window.findChild<QLabel*>(name)->text();
}

void TapSquare(MainWindow& window, const char* label) {
    Tap(*window.board().allSquares().at(BitBoardUtils::GetSquareNumber(label)));
}

TEST(MainWindowTest, ShowsTheCaptionsOfEitherColourAndTheTurn) {
    TestServices services;
    MainWindow window(services.services);
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_MEDIUM);
    EXPECT_EQ(Caption(window, "UpColor"), "AI (Black)");
    EXPECT_EQ(Caption(window, "DownColor"), "You (White)");
    EXPECT_EQ(Caption(window, "DownStatus"), "White's turn");
    EXPECT_TRUE(window.board().whiteAtTheBottom());

    window.StartGame(true, Difficulty::DIFFICULTY_EASY);
    EXPECT_EQ(Caption(window, "UpColor"), "AI (White)");
    EXPECT_EQ(Caption(window, "DownColor"), "You (Black)");
    EXPECT_FALSE(window.board().whiteAtTheBottom());
}

TEST(MainWindowTest, PlaysAMoveAndTheFrameLoopBringsTheReply) {
    TestServices services;
    MainWindow window(services.services);
    window.resize(560, 700);
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_HARD);
    TapSquare(window, "e2");
    TapSquare(window, "e4");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (window.game().IsAIsTurn()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        window.frameLoop().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(window.game().engine().MoveStack().size(), 2u);
    EXPECT_EQ(Caption(window, "DownStatus"), "White's turn");
    window.grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/main_window.png"));
}

// The first legal move each turn, against the easy computer, until the game ends.
TEST(MainWindowTest, AFinishedGameIsCountedAndRecordedAsEvents) {
    TestServices services;
    MainWindow window(services.services);
    window.resize(560, 700);
    window.show();
    window.StartGame(false, Difficulty::DIFFICULTY_EASY);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window.game().gameFinished()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        if (window.game().IsAIsTurn()) {
            window.frameLoop().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const std::vector<Move> moves = window.game().engine().GetAllMoves(false);
        ASSERT_FALSE(moves.empty());
        Tap(*window.board().allSquares().at(moves.front().From));
        Tap(*window.board().allSquares().at(moves.front().To));
    }
    ASSERT_EQ(services.analytics().Flush(), AnalyticsResult::Ok);
    const DashboardData data = services.analytics().ReadDashboardData();
    ASSERT_EQ(data.latest.size(), 2u);
    EXPECT_EQ(data.latest[1].name, "GameStarted");
    EXPECT_EQ(data.latest[1].parametersJson, QByteArray(R"({"Color":1,"Difficulty":0})"));
    EXPECT_EQ(data.latest[0].name, "GameFinished");
    EXPECT_TRUE(data.latest[0].parametersJson.startsWith(R"({"Result":)"));
    EXPECT_EQ(services.settings().GetInt("stats_finished_easy", 0), 1);
}

// Closing while the computer thinks must stop and join its search (ASan/TSan watch the rest).
TEST(MainWindowTest, ClosingWhileTheComputerThinksTearsDownCleanly) {
    TestServices services;
    for (int i = 0; i < 5; ++i) {
        auto window = std::make_unique<MainWindow>(services.services);
        window->show();
        window->StartGame(true, Difficulty::DIFFICULTY_HARD);
        EXPECT_TRUE(window->game().IsAIsTurn());
        window->close();
        window.reset();
    }
}

}  // namespace
}  // namespace quorvane
