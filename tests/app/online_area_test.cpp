// The online area of the real window against the real room server: a game played there by
// taps is counted in the application's online record and analytics and shown on the
// statistics page, apart from the games against the computer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app_harness.h"
#include "online/mp_options_controller.h"
#include "online/online_game_page.h"
#include "online/online_page.h"
#include "online/online_result_panel.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/multiplayer/server_address.h"
#include "play/board.h"
#include "play/square.h"
#include "room_server_process.h"
#include "rules/bit_board_utils.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using testing::RoomServerProcess;
using testing::WaitUntil;

// Handles pending layout and paint events first, so the picture shows the current state. save()
// returns false when the file cannot be written, for instance because the directory does not
// exist, and that fails the test.
void Render(QWidget& window, const char* name) {
    QApplication::processEvents();
    const QString path = QStringLiteral(QUORVANE_SCREENSHOT_DIR "/page_") + name + ".png";
    ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
}

// Who it is, in the lobby of an online area, and how it taps the board.
struct Seat {
    // Not owned: the page must outlive the seat.
    OnlinePage& page;

    // The default type is enough for tapping; reading a text or typing needs the concrete widget
    // type.
    template <class T = QWidget>
    T& Lobby(const char* path) {
        return FindByPath<T>(page.controller(), path);
    }
    void Enter(const QString& nick) {
        // The connection is made in the background, so the lobby is used only once it reports
        // success.
        ASSERT_TRUE(WaitUntil([&] { return Lobby<QLabel>("Status").text() == "Connected"; }));
        auto& name = Lobby<QLineEdit>("UserName/Text");
        ASSERT_TRUE(Tap(name));
        QTest::keyClicks(&name, nick);
    }
    void TapLobby(const char* path) { ASSERT_TRUE(Tap(Lobby(path))); }
    // Squares are addressed by label, so the same call serves the player of either colour.
    void TapSquare(const char* label) {
        ASSERT_TRUE(
            Tap(*page.gamePage().board().allSquares().at(BitBoardUtils::GetSquareNumber(label))));
    }
    // There is no game object before play begins, which counts as no moves.
    [[nodiscard]] std::size_t Moves() const {
        return page.game() != nullptr ? page.game()->moves().size() : 0;
    }
};

// Sets the server address in the environment for as long as the object lives, and removes it
// afterwards so that later tests in this process do not see it.
class ServerUrlForTheWindow {
  public:
    explicit ServerUrlForTheWindow(const QUrl& url) {
        qputenv(multiplayer::SERVER_URL_ENV, url.toString().toUtf8());
    }
    ~ServerUrlForTheWindow() { qunsetenv(multiplayer::SERVER_URL_ENV); }
};

TEST(OnlineAreaTest, AGameWonOnlineIsCountedApartAndShownOnTheStatisticsPage) {
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    // Declared between the server and the application: the address is set before the window
    // exists, and on leaving, the window goes first, then the address, then the server.
    ServerUrlForTheWindow url(server.Url());
    AppHarness app;
    app.Frame();
    ASSERT_TRUE(Tap(app.Element("TitlePage/Online")));
    Seat alice{app.window->onlinePage()};
    alice.Enter("alice");
    alice.TapLobby("RoomToggleGroup/Create Game");
    alice.TapLobby("ColorChoice/White");
    alice.TapLobby("ClockChoice/Clock5Plus3");
    alice.TapLobby("Start");
    ASSERT_TRUE(WaitUntil([&] { return alice.page.client().InRoom(); }));

    // Bob has a bare online page without an application around it, so it needs its own frame loop.
    // The loop is declared first and so outlives the page.
    FrameHarness frames;
    OnlinePage bobsPage(server.Url(), frames.loop);
    bobsPage.show();
    Seat bob{bobsPage};
    bob.Enter("bob");
    bob.TapLobby("RoomToggleGroup/Join Game");
    auto& gameName = bob.Lobby<QLineEdit>("GameName/Text");
    ASSERT_TRUE(Tap(gameName));
    // The room's name is known only after Alice has entered it, hence the wait above.
    QTest::keyClicks(&gameName, alice.page.controller().args().room);
    bob.TapLobby("Start");
    ASSERT_TRUE(WaitUntil([&] { return alice.page.IsShowingGame() && bob.page.IsShowingGame(); }));
    // The server's clock has run for the moment the start took to arrive.
    const QString clock = FindByName<QLabel>(alice.page.gamePage(), "YourClock").text();
    // Accepts anything from 5:00 down to 4:50.
    EXPECT_TRUE(clock == "5:00" || clock.startsWith("4:5")) << clock.toStdString();

    // Alice's pawn goes up the a-file and steps diagonally to b7, one row short of the end, while
    // Bob only advances on the h-file.
    const std::vector<std::tuple<Seat*, const char*, const char*>> plies = {
        {&alice, "a2", "a4"}, {&bob, "h7", "h6"}, {&alice, "a4", "a5"}, {&bob, "h6", "h5"},
        {&alice, "a5", "a6"}, {&bob, "h5", "h4"}, {&alice, "a6", "b7"},
    };
    for (const auto& [seat, from, to] : plies) {
        const std::size_t before = alice.Moves();
        seat->TapSquare(from);
        seat->TapSquare(to);
        // Waits for both sides, since the next player can answer only after the move has reached
        // their own board.
        ASSERT_TRUE(WaitUntil([&] {
            return alice.Moves() == before + 1 && bob.Moves() == before + 1;
        })) << from
            << to;
        // Advances both frame loops by half a second, so the move can play out on each board
        // before the next taps.
        app.Frame(0.5);
        frames.Advance(0.5);
    }
    Render(*app.window, "online_game");
    bob.TapSquare("h4");
    bob.TapSquare("h3");
    // Seven plies from the table and Bob's h4-h3 make eight; b7-b8 is then the ninth and wins by
    // reaching the last row.
    ASSERT_TRUE(WaitUntil([&] { return alice.Moves() == 8; }));
    app.Frame(0.5);
    alice.TapSquare("b7");
    alice.TapSquare("b8");
    ASSERT_TRUE(WaitUntil([&] { return alice.page.game()->phase() == OnlineGame::Phase::OVER; }));
    app.Frame(0.5);
    Render(*app.window, "online_result");

    OnlineStats& online = app.services->onlineStats();
    EXPECT_EQ(online.finished(), 1);
    EXPECT_EQ(online.won(), 1);
    // The record of games against the computer must stay untouched.
    EXPECT_EQ(app.services->stats().GamesCompleted(), 0);
    const auto events = app.Events();
    // Counts equal events instead of looking at the last one, so a game reported twice fails too.
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         R"(OnlineGameFinished {"Result":1,"Method":"last_rank","Moves":9})"),
              1);

    // Continue leads back to the lobby with the connection still open.
    ASSERT_TRUE(Tap(alice.page.gamePage().resultPanel().continueButton()));
    EXPECT_EQ(alice.Lobby<QLabel>("Status").text(), "Connected");
    ASSERT_TRUE(Tap(FindByName(alice.page, "Back")));
    ASSERT_TRUE(Tap(app.Element("TitlePage/Statistics")));
    auto& table = app.Element<QTableWidget>("StatisticsPage/OnlineTable");
    EXPECT_EQ(table.item(0, 0)->text(), "1");
    EXPECT_EQ(table.item(0, 1)->text(), "1");
    // One game won out of one finished.
    EXPECT_EQ(table.item(0, 4)->text(), "100%");
    EXPECT_EQ(app.Element<QTableWidget>("StatisticsPage/DifficultyTable").item(3, 0)->text(), "0");
}

}  // namespace
}  // namespace quorvane
