#include "online/online_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "online/mp_options_controller.h"
#include "online/online_game_page.h"
#include "online/online_result_panel.h"
#include "online/reconnect_ticket.h"
#include "platform/memory_settings_store.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/scene.h"
#include "play/board.h"
#include "play/square.h"
#include "progress/online_stats.h"
#include "room_server_process.h"
#include "rules/bit_board_utils.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using testing::RoomServerProcess;
using testing::WaitUntil;

TEST(OnlinePageTest, StaysInTheLobbyOnlyWhileShown) {
    FrameHarness frames;
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    OnlinePage page(server.Url(), frames.loop);
    QSignalSpy back(&page, &OnlinePage::BackRequested);
    auto& status = FindByPath<QLabel>(page.controller(), "Status");

    page.show();
    ASSERT_TRUE(WaitUntil([&] { return page.client().IsConnected(); }));
    ASSERT_TRUE(Tap(FindByName<QPushButton>(page, "Back")));
    EXPECT_EQ(back.count(), 1);

    page.hide();
    EXPECT_FALSE(page.client().IsConnected());
    page.show();
    EXPECT_EQ(status.text(), "Connecting ...");
    ASSERT_TRUE(WaitUntil([&] { return status.text() == "Connected"; }));
}

// One player's online area with its own record and settings, on the harness's time.
struct Player {
    Player(FrameHarness& frames, const QUrl& url, MemorySettingsStore& store)
        : settings(store),
          page(url, OnlinePage::Services{frames.loop, frames.clock, &settings, &stats}) {
        page.resize(560, 860);
    }

    template <class T = QWidget>
    T& Lobby(const char* path) {
        return FindByPath<T>(page.controller(), path);
    }
    QString LobbyStatus() { return Lobby<QLabel>("Status").text(); }
    QString StartLabel() { return Lobby<QLabel>("Start/Text").text(); }
    void EnterLobby(const QString& nick) {
        page.show();
        ASSERT_TRUE(WaitUntil([&] { return LobbyStatus() == "Connected"; }));
        auto& name = Lobby<QLineEdit>("UserName/Text");
        ASSERT_TRUE(Tap(name));
        QTest::keyClicks(&name, nick);
    }
    void TapLobby(const char* path) { ASSERT_TRUE(Tap(Lobby(path))); }
    void TapSquare(const char* label) {
        Square* square =
            page.gamePage().board().allSquares().at(BitBoardUtils::GetSquareNumber(label));
        ASSERT_TRUE(Tap(*square));
    }
    [[nodiscard]] std::size_t MovesSeen() const {
        return page.game() != nullptr ? page.game()->moves().size() : 0;
    }

    MemorySettingsStore& settings;
    OnlineStats stats{settings};
    OnlinePage page;
};

struct OnlineMatchTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
        // alice creates a game as White, bob joins it by name.
        alice.EnterLobby("alice");
        alice.TapLobby("RoomToggleGroup/Create Game");
        alice.TapLobby("ColorChoice/White");
        alice.TapLobby("Start");
        ASSERT_TRUE(WaitUntil([&] { return alice.StartLabel() == "Abort"; }));
        bob.EnterLobby("bob");
        bob.TapLobby("RoomToggleGroup/Join Game");
        auto& game = bob.Lobby<QLineEdit>("GameName/Text");
        ASSERT_TRUE(Tap(game));
        QTest::keyClicks(&game, alice.page.controller().args().room);
        bob.TapLobby("Start");
        ASSERT_TRUE(
            WaitUntil([&] { return alice.page.IsShowingGame() && bob.page.IsShowingGame(); }));
    }

    // The mover taps from and to; both sides see the move once the server announces it.
    void Play(Player& mover, const char* from, const char* to) {
        const std::size_t before = mover.MovesSeen();
        mover.TapSquare(from);
        mover.TapSquare(to);
        ASSERT_TRUE(WaitUntil([&] {
            return alice.MovesSeen() == before + 1 && bob.MovesSeen() == before + 1;
        })) << from
            << to;
        frames.Advance(0.5);  // the slide and the flash
    }

    FrameHarness frames;
    RoomServerProcess server;
    MemorySettingsStore aliceSettings;
    MemorySettingsStore bobSettings;
    Player alice{frames, server.Url(), aliceSettings};
    Player bob{frames, server.Url(), bobSettings};
};

TEST_F(OnlineMatchTest, TwoPlayersPlayAGameToTheEndByTapsAndContinueLeadsBackToTheLobby) {
    EXPECT_TRUE(alice.page.gamePage().board().whiteAtTheBottom());
    EXPECT_FALSE(bob.page.gamePage().board().whiteAtTheBottom());
    EXPECT_EQ(FindByName<QLabel>(bob.page.gamePage(), "OpponentCaption").text(), "alice (White)");
    EXPECT_EQ(alice.page.gamePage().statusText(), "Your move");
    EXPECT_EQ(bob.page.gamePage().statusText(), "alice to move");
    // While the game runs, each seat is kept for a restart.
    EXPECT_TRUE(alice.settings.HasKey(ReconnectTicket::TOKEN_KEY));

    // White's a-pawn runs through to b8.
    Play(alice, "a2", "a4");
    Play(bob, "h7", "h6");
    Play(alice, "a4", "a5");
    Play(bob, "h6", "h5");
    Play(alice, "a5", "a6");
    Play(bob, "h5", "h4");
    Play(alice, "a6", "b7");
    Play(bob, "h4", "h3");
    Play(alice, "b7", "b8");
    ASSERT_TRUE(WaitUntil([&] {
        return alice.page.game()->phase() == OnlineGame::Phase::OVER &&
               bob.page.game()->phase() == OnlineGame::Phase::OVER;
    }));
    EXPECT_EQ(alice.page.gamePage().resultPanel().title(), "You won!");
    EXPECT_EQ(alice.page.gamePage().resultPanel().detail(), "Your pawn reached the last rank.");
    EXPECT_EQ(bob.page.gamePage().resultPanel().title(), "You lost.");
    EXPECT_EQ(bob.page.gamePage().resultPanel().detail(), "alice got a pawn to the last rank.");
    EXPECT_EQ(alice.stats.won(), 1);
    EXPECT_EQ(bob.stats.lost(), 1);
    EXPECT_FALSE(alice.settings.HasKey(ReconnectTicket::TOKEN_KEY));

    ASSERT_TRUE(Tap(alice.page.gamePage().resultPanel().continueButton()));
    EXPECT_FALSE(alice.page.IsShowingGame());
    EXPECT_EQ(alice.page.game(), nullptr);
    EXPECT_FALSE(alice.page.client().InRoom());
    EXPECT_EQ(alice.LobbyStatus(), "Connected");
    EXPECT_EQ(alice.StartLabel(), "Start");
    EXPECT_TRUE(alice.Lobby<QRadioButton>("RoomToggleGroup/Random Game").isChecked());
    EXPECT_TRUE(alice.Lobby("UserName").isVisible());
    // bob still reads his result; the room's end changes nothing for him.
    frames.Advance(0.5);
    EXPECT_TRUE(bob.page.IsShowingGame());
    EXPECT_EQ(bob.stats.finished(), 1);
}

TEST_F(OnlineMatchTest, MinimisingTheWindowMidGameKeepsTheGame) {
    Play(alice, "e2", "e4");
    OnlineGame* game = alice.page.game();
    alice.page.showMinimized();
    QApplication::processEvents();
    alice.page.showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(alice.page.client().InRoom());
    EXPECT_EQ(alice.page.game(), game);
    Play(bob, "d7", "d5");
    EXPECT_TRUE(alice.page.IsShowingGame());
}

TEST_F(OnlineMatchTest, AnApplicationStoppedMidGameGetsBackToItsSeat) {
    Play(alice, "e2", "e4");
    Play(bob, "d7", "d5");
    // As a killed application would: the seat is left without a word.
    ASSERT_TRUE(alice.page.client().LeaveRoom(true));
    ASSERT_TRUE(WaitUntil([&] { return !bob.page.game()->OpponentConnected(); }));
    EXPECT_EQ(bob.page.gamePage().statusText(),
              "alice lost the connection — waiting for them to come back");

    Player restarted(frames, server.Url(), aliceSettings);
    ASSERT_TRUE(restarted.page.HasSavedGame());
    restarted.page.show();
    ASSERT_TRUE(restarted.page.ResumeSavedGame());
    ASSERT_TRUE(WaitUntil([&] { return restarted.page.IsShowingGame(); }));
    EXPECT_EQ(restarted.MovesSeen(), 2u);
    EXPECT_TRUE(restarted.page.gamePage()
                    .board()
                    .allSquares()
                    .at(BitBoardUtils::GetSquareNumber("d5"))
                    ->hasPawn());
    EXPECT_EQ(restarted.page.gamePage().statusText(), "Your move");
    ASSERT_TRUE(WaitUntil([&] { return bob.page.game()->OpponentConnected(); }));
    restarted.TapSquare("e4");
    restarted.TapSquare("d5");
    ASSERT_TRUE(WaitUntil([&] { return bob.MovesSeen() == 3; }));
}

TEST_F(OnlineMatchTest, AServerGoneMidGameLeavesTheLobbysDisconnectionLook) {
    Play(alice, "e2", "e4");
    server.Kill();
    for (Player* player : {&alice, &bob}) {
        ASSERT_TRUE(WaitUntil([&] { return !player->page.IsShowingGame(); }));
        ASSERT_TRUE(WaitUntil([&] { return player->LobbyStatus() == "Connection Failed"; }));
        EXPECT_EQ(player->StartLabel(), "Retry");
        EXPECT_EQ(player->page.game(), nullptr);
        EXPECT_EQ(player->stats.finished(), 0);
    }
}

}  // namespace
}  // namespace quorvane
