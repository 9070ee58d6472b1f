// Whole games through the pages: from the options page to the result and back, what the page
// shows on the way, and what statistics, achievements and analytics receive.

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>

#include "app_harness.h"
#include "play/resume_store.h"
#include "play_helpers.h"
#include "progress/achievement_manager.h"
#include "progress/achievements_page_controller.h"
#include "shell/navigator.h"

namespace quorvane {
namespace {

using Strings = std::vector<std::string>;

// Searching backwards from position 0 can match only at the start, so this tests for a prefix. An
// event name alone matches whatever parameters follow it.
std::size_t CountStartingWith(const Strings& events, const std::string& prefix) {
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [&](const auto& e) { return e.rfind(prefix, 0) == 0; }));
}

// Looks the achievement up by key in the current run's services. A negative index would turn into
// a huge one in the cast, which at() rejects with an exception.
float Progress(AppHarness& app, const char* key) {
    AchievementManager& registry = app.services->achievements();
    return registry.States()
        .at(static_cast<std::size_t>(registry.FindAchievementIndex(key)))
        .Progress;
}

class GameFlowTest : public ::testing::Test {
  protected:
    // The clock is manual, so startup advances only when frames are stepped. Each test body then
    // begins with the title page showing.
    GameFlowTest() {
        app.Frame();
        app.Frame();
    }
    AppHarness app;
};

TEST_F(GameFlowTest, AWholeGameFromTheOptionsToTheResultAndContinue) {
    StartGameFromTheTitle(app, "White", "Easy");
    EXPECT_EQ(app.Text("GameBoardPage/UpColor"), "AI (Black)");
    EXPECT_EQ(app.Text("GameBoardPage/DownColor"), "You (White)");
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "");
    EXPECT_FALSE(app.Element<QWidget>("GameBoardPage/UpStatus").isVisible());
    EXPECT_TRUE(app.Element("GameBoardPage/Menu").isVisible());
    EXPECT_FALSE(app.Element("GameBoardPage/Continue").isVisible());

    TapMove(app, ChooseUserMove(app));
    // Checked before waiting for the computer, while its reply is still outstanding; afterwards
    // the turn is White's again.
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "Black's turn");
    EXPECT_TRUE(app.Element<QWidget>("GameBoardPage/UpStatus").isVisible());
    WaitForTheComputer(app);
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "White's turn");
    EXPECT_FALSE(app.Element<QWidget>("GameBoardPage/UpStatus").isVisible());

    PlayToTheEnd(app);
    // The label that named the opponent during play carries the result once the game is over. Any
    // of the three outcomes is accepted, because the test does not force a winner.
    const QString result = app.Text("GameBoardPage/UpColor");
    EXPECT_TRUE(result == "You won!" || result == "You lost!" || result == "Game Drawn!")
        << result.toStdString();
    EXPECT_EQ(app.Text("GameBoardPage/DownColor"), "");
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "");
    EXPECT_FALSE(app.Element<QWidget>("GameBoardPage/UpStatus").isVisible());
    EXPECT_TRUE(app.Element("GameBoardPage/Continue").isVisible());
    EXPECT_FALSE(app.Element("GameBoardPage/Menu").isVisible());

    Stats& stats = app.services->stats();
    EXPECT_EQ(stats.GamesCompleted(), 1);
    EXPECT_EQ(stats.Counter("stats_finished_easy"), 1);
    // Whatever the outcome, exactly one of the three counters must have moved.
    EXPECT_EQ(stats.GamesWon() + stats.GamesLost() + stats.GamesDrawn(), 1);
    // The counter must also have reached the settings store, not just the statistics object in
    // memory.
    EXPECT_EQ(app.settings().GetInt("stats_finished_easy", 0), 1);
    EXPECT_FLOAT_EQ(Progress(app, "ach_any_50"), 1.0F);
    EXPECT_FLOAT_EQ(Progress(app, "ach_easy_20"), 1.0F);
    // A finished game leaves nothing to resume, which is also why the title page offers no Resume
    // button at the end of this test.
    EXPECT_FALSE(app.settings().HasKey(ResumeStore::KEY_RESUME_GAME));
    const Strings events = app.Events();
    ASSERT_EQ(CountStartingWith(events, "GameFinished"), 1u);
    // The result from the board's side: the user played White.
    const int boardResult = result == "You won!" ? 1 : result == "You lost!" ? -1 : 2;
    EXPECT_NE(
        std::find(events.begin(), events.end(),
                  "GameFinished {\"Result\":" + std::to_string(boardResult) + ",\"Moves\":0}"),
        events.end());

    Tap(app.Element("GameBoardPage/Continue"));
    app.Frame();
    // Checking the last recorded call also shows that nothing more was asked of the adverts after
    // the interstitial.
    EXPECT_EQ(app.ads.calls.back(), "ShowInterstitial");
    EXPECT_EQ(app.ShownPages(), (Strings{"TitlePage"}));
    EXPECT_FALSE(app.Element("TitlePage/Resume").isVisible());
}

// Three games start but only the last one ends, so the stored events must show three starts
// against a single finish.
TEST_F(GameFlowTest, TwoGamesLeftUnfinishedAndOneFinishedCountOnce) {
    for (int unfinished = 0; unfinished < 2; ++unfinished) {
        StartGameFromTheTitle(app, "White", "Easy");
        PlayOneTurn(app);
        Tap(app.Element("GameBoardPage/Menu"));
        app.Frame();
    }
    StartGameFromTheTitle(app, "Black", "Easy");
    // The user plays Black here, so the computer has to make the opening move before the user can
    // reply.
    WaitForTheComputer(app);
    PlayToTheEnd(app);
    const QString result = app.Text("GameBoardPage/UpColor");

    // Taps after the end change nothing on the page and count nothing again.
    TapSquare(app, 0);
    // Squares 0 and 63 are the two ends of the board's index range.
    TapSquare(app, 63);
    app.Frame();
    EXPECT_EQ(app.Text("GameBoardPage/UpColor"), result);
    EXPECT_TRUE(app.Element("GameBoardPage/Continue").isVisible());
    EXPECT_EQ(app.services->stats().GamesCompleted(), 1);
    EXPECT_EQ(CountStartingWith(app.Events(), "GameFinished"), 1u);
    EXPECT_EQ(CountStartingWith(app.Events(), "GameStarted"), 3u);
}

TEST_F(GameFlowTest, TheAchievementsIntroShowsOnTheFirstVisitEverAcrossARestart) {
    QWidget& badge = app.Element<QWidget>("TitlePage/Achievements/New");
    EXPECT_TRUE(badge.isVisible());
    Tap(app.Element("TitlePage/Achievements"));
    EXPECT_TRUE(app.window->achievementsPage().intro().isVisible());
    // The first visit writes this flag, and the restarted run below relies on it to leave out the
    // badge and the intro.
    EXPECT_EQ(app.settings().GetInt("new_achievements", 0), 1);
    Strings events = app.Events();
    ASSERT_GE(events.size(), 2u);
    // The intro event is the last but one, as one more event follows it. The size check above
    // keeps this index in range.
    EXPECT_EQ(events[events.size() - 2], "IntroShown {\"Feature\":\"Achievements\"}");

    Tap(app.window->achievementsPage().BackButton());
    app.Frame();
    EXPECT_TRUE(badge.isVisible()) << "the badge is decided once per run";
    Tap(app.Element("TitlePage/Achievements"));
    Tap(app.window->achievementsPage().BackButton());

    // The restart destroys the window and services and rebuilds them on the same folder. The badge
    // reference dies with the old window, so the badge has to be looked up again afterwards.
    app.Restart();
    app.Frame();
    EXPECT_FALSE(app.Element<QWidget>("TitlePage/Achievements/New").isVisible());
    Tap(app.Element("TitlePage/Achievements"));
    EXPECT_FALSE(app.window->achievementsPage().intro().isVisible());
    events = app.Events();
    EXPECT_EQ(CountStartingWith(events, "IntroShown"), 1u);
    // Two visits before the restart and one after it make three, since the stored events survive
    // along with the settings.
    EXPECT_EQ(CountStartingWith(
                  events, "PageLaunched {\"Origin\":\"Title\",\"Destination\":\"Achievements\"}"),
              3u);
}

TEST(GamePageDesignTest, AMissingElementStopsNewGameBeforeAGameStarts) {
    AppHarness app;
    app.Frame();
    // Deleting a widget also removes it from its parent, so the page's lookup by name can no
    // longer find it.
    delete &app.Element<QWidget>("GameBoardPage/Continue");
    try {
        app.window->navigator().NewGame(false, Difficulty::DIFFICULTY_EASY);
        // Reached only if NewGame returns normally. The failure is not fatal, so the checks after
        // the catch still run.
        ADD_FAILURE() << "no error";
    } catch (const SceneLookupError& error) {
        // The message has to quote the missing element's name, so that a broken page design can be
        // traced to it.
        EXPECT_NE(std::string(error.what()).find("\"Continue\""), std::string::npos)
            << error.what();
    }
    // The lookup must fail before any player is created or a start is recorded, leaving no
    // half-started game behind.
    EXPECT_EQ(app.game().player(0), nullptr);
    EXPECT_EQ(CountStartingWith(app.Events(), "GameStarted"), 0u);
}

}  // namespace
}  // namespace quorvane
