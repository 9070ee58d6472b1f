// The online page driven by taps on the offscreen platform, against the real room server.
#include "online/mp_options_controller.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "platform/log.h"
#include "platform/scene.h"
#include "room_server_process.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using multiplayer::DisconnectCause;
using multiplayer::MultiplayerClient;
using testing::RoomServerProcess;
using testing::WaitUntil;

// One player's page with its own connection to the server.
struct PageUnderTest {
    // The seed drives the page's random choices, such as the coin toss for a colour. A fixed
    // default keeps runs repeatable, and a test that needs variety passes its own.
    explicit PageUnderTest(FrameLoop& loop, const QUrl& url, std::uint64_t seed = 7)
        : client(url), page(client, loop, nullptr, seed) {
        // A fixed size gives each test and each screenshot the same layout.
        page.resize(420, 560);
    }

    // Finds a widget by its path below the page, such as "Start/Text" for the label inside the
    // start button. T names the widget class when the caller needs more than QWidget offers.
    template <class T = QWidget>
    T& At(const char* path) {
        return FindByPath<T>(page, path);
    }
    QString StartLabel() { return At<QLabel>("Start/Text").text(); }
    QString Status() { return At<QLabel>("Status").text(); }
    QString ErrorCause() { return At<QLabel>("ErrorCause").text(); }
    // isVisible() also needs every parent to be visible, so this is false for all paths until the
    // page itself has been shown.
    bool Shown(const char* path) { return At(path).isVisible(); }

    void ShowAndConnect() {
        page.show();
        // Waits for the client and for the label, since a connected client alone does not prove
        // that the page has taken up its ready look.
        ASSERT_TRUE(WaitUntil([&] { return client.IsConnected() && Status() == "Connected"; }));
    }
    // Taps the field first, as a user would, and empties it before typing. Without the clearing, a
    // second call would append: "nobody1" after "../lobby" would become "../lobbynobody1".
    void Type(const char* path, const QString& text) {
        auto& field = At<QLineEdit>(path);
        ASSERT_TRUE(Tap(field));
        field.clear();
        QTest::keyClicks(&field, text);
    }
    void Choose(const char* path) { ASSERT_TRUE(Tap(At(path))); }
    void Start() { ASSERT_TRUE(Tap(At("Start"))); }
    // Meant for a page that has created its room. A player who joins another's room keeps the
    // "Start" label, so this wait would run out for a joiner.
    bool WaitingInRoom() {
        return WaitUntil([&] { return client.InRoom() && StartLabel() == "Abort"; });
    }

    // Must stay declared before the page: members are built in this order, and the page is given
    // the client in its constructor. It also outlives the page, as destruction runs the other way.
    MultiplayerClient client;
    MPOptionsController page;
};

// Looks once at the lines captured so far and does not wait, so callers wrap it in WaitUntil when
// the line may still be on its way. The expression may match anywhere in the line unless it is
// anchored.
bool HasLine(const log::CaptureSink& capture, log::Level level, const QRegularExpression& re) {
    for (const log::Line& line : capture.Lines()) {
        if (line.level == level && re.match(QString::fromStdString(line.text)).hasMatch()) {
            return true;
        }
    }
    return false;
}

// Polls for plain text, so room names and punctuation need no escaping here.
bool WaitForLine(const log::CaptureSink& capture, log::Level level, const QString& text) {
    return WaitUntil([&] { return capture.Contains(level, text.toStdString()); });
}

void Render(QWidget& page, const char* name) {
    // The layout follows text changes on the next pass of the event loop, as on screen.
    QCoreApplication::sendPostedEvents();
    // The name becomes part of the file name: "ready" is saved as online_ready.png.
    const QString path = QString(QUORVANE_SCREENSHOT_DIR) + "/online_" + name + ".png";
    ASSERT_TRUE(page.grab().save(path)) << path.toStdString();
}

// Each test gets its own server process, so rooms left behind by one test cannot be found by
// another. The pages are locals of the test body and are gone before the frame loop, the server
// and the capture are destroyed.
class MPOptionsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString(); }

    // Returns a connected page with its user name filled in and the mode still on Random Game, the
    // one selected after connecting.
    std::unique_ptr<PageUnderTest> ReadyPage(const QString& nick, std::uint64_t seed = 7) {
        auto page = std::make_unique<PageUnderTest>(frames.loop, server.Url(), seed);
        page->ShowAndConnect();
        page->Type("UserName/Text", nick);
        return page;
    }
    // A page waiting in a public room it created, playing `black` or White.
    std::unique_ptr<PageUnderTest> WaitingCreator(const QString& nick, bool black) {
        auto page = ReadyPage(nick);
        page->Choose("RoomToggleGroup/Create Game");
        page->Choose(black ? "ColorChoice/Black" : "ColorChoice/White");
        page->Start();
        // A fatal assertion cannot be used here, because it returns without a value. Callers
        // receive the page even when the wait has failed.
        EXPECT_TRUE(page->WaitingInRoom());
        return page;
    }

    FrameHarness frames;
    RoomServerProcess server;
    log::CaptureSink capture;
};

TEST_F(MPOptionsControllerTest, ShowsTheConnectingLookThenTheReadyLook) {
    PageUnderTest p(frames.loop, server.Url());
    p.page.show();
    // Looked at straight after showing the page and before the test waits for anything, while the
    // connection is still being made.
    EXPECT_EQ(p.Status(), "Connecting ...");
    EXPECT_TRUE(p.page.IsStatusAnimating());
    EXPECT_EQ(p.ErrorCause(), "Connection in progress with server, please wait ...");
    EXPECT_TRUE(p.Shown("ErrorCause"));
    for (const char* hidden : {"Private", "ColorChoice", "GameName", "UserName", "Start"}) {
        EXPECT_FALSE(p.Shown(hidden)) << hidden;
    }
    for (const char* toggle : {"Random Game", "Join Game", "Create Game"}) {
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for the pointer passed to At.
        EXPECT_FALSE(p.At(("RoomToggleGroup/" + std::string(toggle)).c_str()).isEnabled());
    }
    // Lets frame time pass so that the picture shows the status animation under way.
    frames.Advance(0.6);
    Render(p.page, "connecting");

    // From here on the page must have changed over completely: the animation has stopped, the
    // toggles are enabled and the explanation is hidden again.
    ASSERT_TRUE(WaitUntil([&] { return p.Status() == "Connected"; }));
    EXPECT_FALSE(p.page.IsStatusAnimating());
    EXPECT_TRUE(p.At<QRadioButton>("RoomToggleGroup/Random Game").isChecked());
    EXPECT_TRUE(p.At("RoomToggleGroup/Join Game").isEnabled());
    EXPECT_EQ(p.StartLabel(), "Start");
    for (const char* shown : {"UserName", "ColorChoice", "Start", "RoomToggleGroup"}) {
        EXPECT_TRUE(p.Shown(shown)) << shown;
    }
    for (const char* hidden : {"Private", "GameName", "ErrorCause"}) {
        EXPECT_FALSE(p.Shown(hidden)) << hidden;
    }
    p.Type("UserName/Text", "alice");
    Render(p.page, "ready");
}

TEST_F(MPOptionsControllerTest, TheModeTogglesShowWhatEachModeNeeds) {
    auto p = ReadyPage("alice");
    struct Case {
        const char* toggle;
        bool privateShown, colourShown, gameNameShown;
    };
    // The page starts on Random Game, so beginning with Join Game makes each tap a real change of
    // mode. The last case returns to Random Game, where the game name is hidden.
    const Case cases[] = {
        {"RoomToggleGroup/Join Game", false, false, true},
        {"RoomToggleGroup/Create Game", true, true, false},
        {"RoomToggleGroup/Random Game", false, true, false},
    };
    for (const Case& c : cases) {
        p->Choose(c.toggle);
        EXPECT_EQ(p->Shown("Private"), c.privateShown) << c.toggle;
        EXPECT_EQ(p->Shown("ColorChoice"), c.colourShown) << c.toggle;
        EXPECT_EQ(p->Shown("GameName"), c.gameNameShown) << c.toggle;
    }
    p->page.OnToggle("joinrandom");  // not a sender: nothing changes
    // This call alone switches to the joining look. The unknown name after it must leave that look
    // as it is, so the game name is still shown at the end.
    p->page.OnToggle("JoinGame");
    p->page.OnToggle("Other");
    EXPECT_TRUE(p->Shown("GameName"));
    EXPECT_FALSE(p->Shown("ColorChoice"));
}

TEST_F(MPOptionsControllerTest, CreatingAGameWaitsForOthersAndAJoinByNameFillsIt) {
    auto creator = ReadyPage("alice");
    creator->Choose("RoomToggleGroup/Create Game");
    creator->Choose("ColorChoice/Black");
    creator->Start();
    ASSERT_TRUE(creator->WaitingInRoom());
    const QString room = creator->page.args().room;
    // The digits are 0 or a number up to 9999 without leading zeros: "alice0" and "alice42" match,
    // "alice007" does not.
    EXPECT_TRUE(QRegularExpression("^alice(0|[1-9][0-9]{0,3})$").match(room).hasMatch());
    EXPECT_EQ(creator->page.args().flow, MPOptionsController::Flow::CREATE);
    EXPECT_TRUE(creator->page.args().isBlack);
    EXPECT_TRUE(capture.Contains(log::Level::Info, ("OnCreatedRoom " + room).toStdString()));
    EXPECT_TRUE(WaitForLine(capture, log::Level::Info, "Room " + room + "is not yet full"));
    EXPECT_EQ(creator->ErrorCause(),
              "Game created with name " + room + ". Waiting for others to join.");
    for (const char* hidden : {"Private", "ColorChoice", "GameName", "UserName"}) {
        EXPECT_FALSE(creator->Shown(hidden)) << hidden;
    }
    // The mode cannot be changed while waiting in a room; the way back is the start button, which
    // now aborts.
    EXPECT_FALSE(creator->At("RoomToggleGroup/Create Game").isEnabled());
    Render(creator->page, "waiting");

    auto joiner = ReadyPage("bob");
    joiner->Choose("RoomToggleGroup/Join Game");
    joiner->Type("GameName/Text", room);
    joiner->Start();
    // The capture collects the lines of both pages, so it does not matter which of the two reports
    // the full room.
    EXPECT_TRUE(
        WaitForLine(capture, log::Level::Info, "Room " + room + "is full, time to start game"));
    EXPECT_EQ(joiner->page.args().flow, MPOptionsController::Flow::JOIN_GAME);
    EXPECT_EQ(joiner->StartLabel(), "Start") << "a joined room keeps the label";

    // A third finds it full: logged, the page unchanged.
    auto third = ReadyPage("carol");
    third->Choose("RoomToggleGroup/Join Game");
    third->Type("GameName/Text", room);
    third->Start();
    EXPECT_TRUE(WaitUntil([&] {
        // The code 4212 also comes back for a room that does not exist, so the pattern includes
        // the room name to tie the line to this attempt.
        return HasLine(capture, log::Level::Error,
                       QRegularExpression("^OnJoinRoomFailed: 4212, room \"" + room + "\""));
    }));
    EXPECT_EQ(third->StartLabel(), "Start");
    EXPECT_TRUE(third->Shown("GameName"));
}

TEST_F(MPOptionsControllerTest, RandomGamesPairOppositeColours) {
    struct Case {
        bool creatorBlack;
        const char* joinerColour;
        bool joinerBlack;
    };
    // The joiner names the colour he wants to play, which must be the opposite of the creator's;
    // Any accepts whatever the waiting room leaves.
    const Case cases[] = {
        {true, "ColorChoice/White", false},
        {false, "ColorChoice/Black", true},
        {true, "ColorChoice/Any", false},
    };
    int round = 0;
    for (const Case& c : cases) {
        // The counter gives the creators of the three rounds different names: host0, host1 and
        // host2.
        auto creator = WaitingCreator("host" + QString::number(round++), c.creatorBlack);
        auto joiner = ReadyPage("guest");
        joiner->Choose(c.joinerColour);
        joiner->Start();
        ASSERT_TRUE(WaitUntil([&] { return joiner->client.InRoom(); })) << c.joinerColour;
        EXPECT_EQ(joiner->client.RoomName(), creator->page.args().room);
        EXPECT_EQ(joiner->page.args().flow, MPOptionsController::Flow::JOIN_RANDOM);
        // After Any only the pairing itself is checked, not the colour recorded in the page's
        // arguments.
        if (QString(c.joinerColour) != "ColorChoice/Any") {
            EXPECT_EQ(joiner->page.args().isBlack, c.joinerBlack);
        }
        // args.room is not set by a random join, so the line names no room.
        EXPECT_TRUE(WaitForLine(capture, log::Level::Info, "Room is full, time to start game"));
        // The awaited line is the same in each round. Without clearing, the second round would be
        // satisfied by the line from the first.
        capture.Clear();
    }
}

TEST_F(MPOptionsControllerTest, ARandomJoinThatFindsNothingCreatesAHiddenRoom) {
    auto seeker = ReadyPage("seeker");
    seeker->Choose("ColorChoice/White");
    seeker->Start();
    ASSERT_TRUE(seeker->WaitingInRoom());
    // The random join has to fail first. The page logs that failure and then creates a room
    // itself, so the user sees only the waiting look.
    EXPECT_TRUE(HasLine(capture, log::Level::Error,
                        QRegularExpression("^OnJoinRoomFailed: 4211, no rooms found")));
    EXPECT_TRUE(capture.Contains(log::Level::Info, "No rooms found, creating one"));
    const QString room = seeker->page.args().room;
    EXPECT_TRUE(QRegularExpression("^seeker\\d{1,4}$").match(room).hasMatch());
    // The colour asked for in the search carries over to the room created in its place.
    EXPECT_FALSE(seeker->page.args().isBlack);

    // Hidden: a player who wants exactly that room's colour does not find it at random ...
    auto black = ReadyPage("blackseeker");
    black->Choose("ColorChoice/Black");
    black->Start();
    // This seeker finds nothing either and ends up waiting in a room of its own, which is why its
    // room name can be compared with the first.
    ASSERT_TRUE(black->WaitingInRoom());
    EXPECT_NE(black->client.RoomName(), room);
    // ... but can join it by name.
    auto friendly = ReadyPage("friend");
    friendly->Choose("RoomToggleGroup/Join Game");
    friendly->Type("GameName/Text", room);
    friendly->Start();
    EXPECT_TRUE(
        WaitForLine(capture, log::Level::Info, "Room " + room + "is full, time to start game"));
}

TEST_F(MPOptionsControllerTest, AnyColourWithoutAWaitingRoomTossesACoin) {
    bool seen[2] = {false, false};
    // Tries up to eight seeds and stops as soon as both colours have appeared, since a single toss
    // proves nothing.
    for (std::uint64_t seed = 1; seed <= 8 && !(seen[0] && seen[1]); ++seed) {
        auto p = ReadyPage("coin" + QString::number(seed), seed);
        p->Choose("ColorChoice/Any");
        p->Start();
        ASSERT_TRUE(p->WaitingInRoom());
        // The bool serves as the index: false marks White in slot 0, true marks Black in slot 1.
        seen[p->page.args().isBlack] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both colours come up";
}

TEST_F(MPOptionsControllerTest, APrivateGameIsFoundByNameOnly) {
    auto creator = ReadyPage("secret");
    creator->Choose("RoomToggleGroup/Create Game");
    ASSERT_TRUE(Tap(creator->At<QCheckBox>("Private")));
    creator->Choose("ColorChoice/White");
    creator->Start();
    ASSERT_TRUE(creator->WaitingInRoom());
    EXPECT_TRUE(creator->page.args().isPrivate);

    auto seeker = ReadyPage("seeker");
    // Any colour would fit a visible room, so ending up in a different one shows that the private
    // room was left out of the search and not merely refused for its colour.
    seeker->Choose("ColorChoice/Any");
    seeker->Start();
    ASSERT_TRUE(seeker->WaitingInRoom());
    EXPECT_NE(seeker->client.RoomName(), creator->page.args().room);
}

TEST_F(MPOptionsControllerTest, AbortReturnsToTheReadyLookWithRandomSelected) {
    auto p = WaitingCreator("quitter", true);
    // The same button starts and aborts. The checks below follow without a wait, so leaving the
    // room must take effect within the tap itself.
    p->Start();  // the label reads "Abort"
    EXPECT_FALSE(p->client.InRoom());
    EXPECT_EQ(p->StartLabel(), "Start");
    EXPECT_EQ(p->Status(), "Connected");
    EXPECT_TRUE(p->At<QRadioButton>("RoomToggleGroup/Random Game").isChecked());
    EXPECT_TRUE(p->Shown("ColorChoice"));
    EXPECT_TRUE(p->Shown("UserName"));
    EXPECT_FALSE(p->Shown("ErrorCause"));
    EXPECT_TRUE(p->At("RoomToggleGroup/Create Game").isEnabled());
}

TEST_F(MPOptionsControllerTest, ABlankUserNameStartsNothingAndShowsNothing) {
    auto p = ReadyPage("   ");
    p->Start();
    // One space from the message and three from the typed name make the four at the end.
    EXPECT_TRUE(capture.Contains(log::Level::Error, "Invalid user name    "));
    EXPECT_FALSE(p->client.InRoom());
    EXPECT_FALSE(p->Shown("ErrorCause"));
    EXPECT_EQ(p->StartLabel(), "Start");
    // The name is refused before it is stored, so the arguments keep no trace of it.
    EXPECT_TRUE(p->page.args().nickName.isEmpty());
}

TEST_F(MPOptionsControllerTest, NamesTheServerRefusesEndAsTheFailuresWithItsCode) {
    // The name is not blank, so the page accepts it. It then becomes the start of the room name,
    // and the refusal comes from the server.
    auto creator = ReadyPage("John Doe");
    creator->Choose("RoomToggleGroup/Create Game");
    creator->Start();
    EXPECT_TRUE(WaitUntil([&] {
        // The code 4211 is also used when a random join finds no rooms, so the message is matched
        // along with it.
        return HasLine(capture, log::Level::Error,
                       QRegularExpression("^OnCreateRoomFailed: 4211, invalid room name"));
    }));
    EXPECT_EQ(creator->StartLabel(), "Start");

    // Sent exactly as typed: the server sees the slash and refuses the name.
    auto joiner = ReadyPage("bob");
    joiner->Choose("RoomToggleGroup/Join Game");
    joiner->Type("GameName/Text", "../lobby");
    joiner->Start();
    EXPECT_EQ(joiner->page.args().room, "../lobby");
    EXPECT_TRUE(WaitUntil([&] {
        return HasLine(capture, log::Level::Error,
                       QRegularExpression("^OnJoinRoomFailed: 4211, invalid room name"));
    }));
    // The same page is used again, which shows that a refused join leaves it ready for another
    // try.
    joiner->Type("GameName/Text", "nobody1");
    joiner->Start();
    EXPECT_TRUE(WaitForLine(capture, log::Level::Error,
                            "OnJoinRoomFailed: 4212, room \"nobody1\" not found"));
}

TEST_F(MPOptionsControllerTest, LosingTheServerShowsTheFailedLook) {
    auto p = ReadyPage("alice");
    // Ends the process while the page is connected, so the client must notice the loss by itself.
    server.Kill();
    ASSERT_TRUE(WaitUntil([&] { return p->Status() == "Connection Failed"; }));
    EXPECT_EQ(p->ErrorCause(), MPOptionsController::ErrorString(DisconnectCause::CONNECTION_LOST));
    EXPECT_TRUE(p->ErrorCause().endsWith("support:\n\nCode: CONNECTION_LOST"));
    // The button now offers a new attempt, and the fields for setting up a game disappear until
    // there is a connection again.
    EXPECT_EQ(p->StartLabel(), "Retry");
    EXPECT_TRUE(p->Shown("Start"));
    for (const char* hidden : {"Private", "ColorChoice", "GameName", "UserName"}) {
        EXPECT_FALSE(p->Shown(hidden)) << hidden;
    }
}

TEST(MPOptionsControllerRetryTest, RetryReconnectsOnceTheServerIsBack) {
    FrameHarness frames;
    // Nothing listens on this port yet, so the first attempt fails on connecting. That gives
    // another cause than a connection lost later.
    const int port = testing::FreeLoopbackPort();
    const QUrl url(QString("ws://127.0.0.1:%1").arg(port));
    PageUnderTest p(frames.loop, url);
    p.page.show();
    ASSERT_TRUE(WaitUntil([&] { return p.Status() == "Connection Failed"; }));
    EXPECT_TRUE(p.ErrorCause().endsWith("Code: EXCEPTION_ON_CONNECT"));
    Render(p.page, "failed");

    // Uses the port chosen above, because the page keeps the address it was given and retries
    // there.
    RoomServerProcess server({.redisUrl = {}, .maxConnections = 0, .port = port});
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    p.Start();  // "Retry"
    // Checked before any waiting: the tap alone must bring back the connecting look.
    EXPECT_EQ(p.Status(), "Connecting ...");
    ASSERT_TRUE(WaitUntil([&] { return p.Status() == "Connected"; }));
    EXPECT_EQ(p.StartLabel(), "Start");
}

TEST(MPOptionsControllerFullTest, AFullServerHasItsOwnApology) {
    FrameHarness frames;
    RoomServerProcess server({.redisUrl = {}, .maxConnections = 1});
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    PageUnderTest first(frames.loop, server.Url()), second(frames.loop, server.Url());
    // The first page has to be fully connected before the second is shown, so that it holds the
    // only place and the second is the one turned away.
    first.ShowAndConnect();
    second.page.show();
    ASSERT_TRUE(WaitUntil([&] { return second.Status() == "Connection Failed"; }));
    EXPECT_EQ(second.ErrorCause(),
              "We apologize, but all servers are full! Please try again later.");
    EXPECT_EQ(second.StartLabel(), "Retry");
    Render(second.page, "servers_full");
}

TEST(MPOptionsControllerNameTest, ARoomNameIsTheUserNameAndUpToFourDigits) {
    FrameHarness frames;
    // No server is needed: the page is never shown, and the room name is built from the text in
    // the field.
    MultiplayerClient client(QUrl("ws://127.0.0.1:1"));
    MPOptionsController page(client, frames.loop, nullptr, 99);
    // The inner space must survive unchanged, as the name is not cleaned up on its way into the
    // room name.
    FindByPath<QLineEdit>(page, "UserName/Text").setText("bo b");
    const QRegularExpression pattern("^bo b(0|[1-9][0-9]{0,3})$");
    // Many draws, because a single name would rarely show a wrong number of digits or a leading
    // zero.
    for (int i = 0; i < 500; ++i) {
        const QString name = page.GenerateRoomName();
        ASSERT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
    }
}

TEST_F(MPOptionsControllerTest, TheClockChoiceStandsWithTheColourAndGoesIntoTheCreatedRoom) {
    auto creator = ReadyPage("alice");
    for (const char* toggle : {"RoomToggleGroup/Join Game", "RoomToggleGroup/Create Game",
                               "RoomToggleGroup/Random Game"}) {
        creator->Choose(toggle);
        // Compares the two groups with each other instead of with fixed values: both are hidden
        // for Join Game, where the room already has its settings, and shown for the other two
        // modes.
        EXPECT_EQ(creator->Shown("ClockChoice"), creator->Shown("ColorChoice")) << toggle;
    }
    EXPECT_TRUE(creator->At<QRadioButton>("ClockChoice/NoClock").isChecked());
    // A game without a clock is an empty optional, not a clock with zero minutes.
    EXPECT_EQ(creator->page.ChosenClock(), std::nullopt);
    creator->Choose("RoomToggleGroup/Create Game");
    creator->Choose("ClockChoice/Clock3Plus2");
    ASSERT_TRUE(creator->page.ChosenClock().has_value());
    EXPECT_EQ(creator->page.ChosenClock()->minutes, 3);
    EXPECT_EQ(creator->page.ChosenClock()->incrementSeconds, 2);
    creator->Start();
    ASSERT_TRUE(creator->WaitingInRoom());
    EXPECT_FALSE(creator->Shown("ClockChoice"));

    // The room's game starts with that clock.
    QVariantMap start;
    // Connected before the joiner starts, since the message is sent once the room fills and would
    // otherwise be missed. The handler writes to the local map above, which lives as long as the
    // test body.
    QObject::connect(&creator->client, &MultiplayerClient::RoomMessage,
                     [&](const QString& type, const QVariant& payload) {
                         if (type == "start") {
                             start = payload.toMap();
                         }
                     });
    auto joiner = ReadyPage("bob");
    joiner->Choose("RoomToggleGroup/Join Game");
    joiner->Type("GameName/Text", creator->page.args().room);
    joiner->Start();
    // The map stays empty until the start message arrives, so a filled map marks its arrival.
    ASSERT_TRUE(WaitUntil([&] { return !start.isEmpty(); }));
    const QVariantMap clock = start.value("clock").toMap();
    // White's clock runs from the start; Black's waits at its full time.
    EXPECT_EQ(clock.value("black").toLongLong(), 180000);
    // Leaves up to ten seconds for White's clock to have run before the message was built, so a
    // slow machine does not fail the test.
    EXPECT_GT(clock.value("white").toLongLong(), 170000);
    EXPECT_EQ(clock.value("increment").toLongLong(), 2000);
}

}  // namespace
}  // namespace quorvane
