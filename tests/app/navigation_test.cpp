// Every navigation operation, driven through the controls a person taps: the banner request,
// the pages shown, the title page's set-up and what analytics receive.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app_harness.h"
#include "progress/achievements_page_controller.h"
#include "shell/navigator.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using Strings = std::vector<std::string>;
using Step = std::function<void(AppHarness&)>;

// Returns the tap as a step to run later, so the cases can be built before any window exists. The
// element is looked up when the step runs. Only the pointer is captured, so the path must be a
// string literal or live as long as the step.
Step TapOn(const char* path) {
    return [path](AppHarness& app) { Tap(app.Element(path)); };
}

// The frame in between lets the page opened by the first step appear before the second looks for
// its control. Both steps are copied into the result, so chains can be nested: kLeaveAGameRunning
// taps New Game, Start and Menu with a frame between each two.
Step Then(Step first, Step second) {
    return [first, second](AppHarness& app) {
        first(app);
        app.Frame();
        second(app);
    };
}

// For cases that begin on the title page as it stands after start-up.
const Step kNothing = [](AppHarness&) {};
// Must stay above kLeaveAGameRunning, which copies it: constants in one file are initialised in
// the order they are written.
const Step kStartAGame = Then(TapOn("TitlePage/NewGame"), TapOn("OptionsPage/Start"));
const Step kLeaveAGameRunning = Then(kStartAGame, TapOn("GameBoardPage/Menu"));
const Step kEscape = [](AppHarness& app) {
    // Keys go to the active window, as on a desktop.
    QApplication::setActiveWindow(app.window.get());
    QTest::keyClick(app.window.get(), Qt::Key_Escape);
};

// One row of the table: setUp leads to the starting page unmeasured, act is the operation under
// test, and the remaining fields are what act alone must cause.
struct NavigationCase {
    const char* name;
    Step setUp;
    Step act;
    // The complete list of advert calls in their order; an extra, missing or swapped call fails
    // the case. Empty means that the operation must not touch the adverts.
    Strings adverts;
    // All the pages visible afterwards, so a page left showing under the new one is noticed.
    Strings shownPages;
    // Compared only when the operation ends on the title page; cases that end elsewhere give
    // false.
    bool resumeOffered;
    std::string event;  // the last analytics event after the step; "" when none is sent
};

// Google Test finds this overload by the argument's type and prints the name of a failing case
// instead of its raw bytes.
void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the event as the harness records it, for example PageLaunched
// {"Origin":"Game","Destination":"Title"}. The text is compared whole, so spacing and key order
// count.
std::string PageLaunched(const char* origin, const char* destination) {
    return std::string("PageLaunched {\"Origin\":\"") + origin + "\",\"Destination\":\"" +
           destination + "\"}";
}

class NavigationTest : public ::testing::TestWithParam<NavigationCase> {};

// Each case runs with an application of its own, so no game or page carries over from one case to
// the next.
TEST_P(NavigationTest, SwitchesBannerPagesTitleAndReportsInThatOrder) {
    const NavigationCase& c = GetParam();
    AppHarness app;
    app.Frame();
    app.Frame();
    c.setUp(app);
    // Lets the effects of setUp finish, so that they are counted below as having come before the
    // operation.
    app.Frame();
    // The harness goes on collecting calls and events from start-up, so both sizes are noted here
    // to tell what act adds.
    const std::size_t advertsBefore = app.ads.calls.size();
    const std::size_t eventsBefore = app.Events().size();

    c.act(app);
    app.Frame();

    // Only the calls made since the count above. If there were two before and three now, this
    // holds the third alone.
    const Strings adverts(app.ads.calls.begin() + static_cast<long>(advertsBefore),
                          app.ads.calls.end());
    EXPECT_EQ(adverts, c.adverts);
    EXPECT_EQ(app.ShownPages(), c.shownPages);
    // Resume belongs to the title page, so its visibility says something only while that page is
    // shown.
    if (app.Page("TitlePage").isVisible()) {
        EXPECT_EQ(app.Element("TitlePage/Resume").isVisible(), c.resumeOffered);
    }
    const Strings events = app.Events();
    // No event expected means that the count must not have grown at all.
    if (c.event.empty()) {
        EXPECT_EQ(events.size(), eventsBefore);
    } else {
        // Stops the test when nothing new was sent. Otherwise back() could match an event left by
        // setUp, or be called on an empty list.
        ASSERT_GT(events.size(), eventsBefore);
        EXPECT_EQ(events.back(), c.event);
    }
}

// Three ways lead from a running game to the title page, and they differ: Menu keeps the banner
// and offers Resume, a status message hides the banner, and ShowTitlePage also asks for an
// interstitial. Escape goes back from the options, help and statistics pages with the same result
// as their Back controls, but has no effect on the game page. The last argument names each test
// after its case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, NavigationTest,
    ::testing::Values(
        NavigationCase{"MenuShowsTitleWithResume",
                       kStartAGame,
                       TapOn("GameBoardPage/Menu"),
                       {"ShowBanner"},
                       {"TitlePage"},
                       true,
                       PageLaunched("Game", "Title")},
        NavigationCase{"TitleWithStatus",
                       kStartAGame,
                       [](AppHarness& app) {
                           // Calls the navigator directly instead of tapping a control. The game
                           // is still running, yet Resume is not offered afterwards, unlike after
                           // Menu.
                           app.window->navigator().ShowTitlePageWithStatus("The room closed");
                       },
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Game", "Title")},
        NavigationCase{"ContinueRequestsAnInterstitial",
                       kStartAGame,
                       [](AppHarness& app) { app.window->navigator().ShowTitlePage(); },
                       {"HideBanner", "ShowInterstitial"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Game", "Title")},
        NavigationCase{"HelpBackKeepsResume",
                       Then(kLeaveAGameRunning, TapOn("TitlePage/Help")),
                       TapOn("HelpPage/Back"),
                       {"ShowBanner"},
                       {"TitlePage"},
                       true,
                       PageLaunched("Help", "Title")},
        NavigationCase{"AchievementsBackReportsHelp",
                       TapOn("TitlePage/Achievements"),
                       [](AppHarness& app) { Tap(app.window->achievementsPage().BackButton()); },
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Help", "Title")},
        NavigationCase{"Resume",
                       kLeaveAGameRunning,
                       TapOn("TitlePage/Resume"),
                       {"ShowBanner"},
                       {"GameBoardPage"},
                       false,
                       "GameResumed {}"},
        NavigationCase{"NewGameOpensOptions",
                       kNothing,
                       TapOn("TitlePage/NewGame"),
                       {"HideBanner"},
                       {"OptionsPage"},
                       false,
                       PageLaunched("Title", "Options")},
        NavigationCase{"StartShowsTheGame",
                       TapOn("TitlePage/NewGame"),
                       TapOn("OptionsPage/Start"),
                       {"ShowBanner"},
                       {"GameBoardPage"},
                       false,
                       "GameStarted {\"Color\":1,\"Difficulty\":1}"},
        NavigationCase{"Help",
                       kNothing,
                       TapOn("TitlePage/Help"),
                       {"HideBanner"},
                       {"HelpPage"},
                       false,
                       PageLaunched("Title", "Help")},
        NavigationCase{"Achievements",
                       kNothing,
                       TapOn("TitlePage/Achievements"),
                       {"HideBanner"},
                       {"AchievementsPage"},
                       false,
                       PageLaunched("Title", "Achievements")},
        NavigationCase{"Statistics",
                       kNothing,
                       TapOn("TitlePage/Statistics"),
                       {"HideBanner"},
                       {"StatisticsPage"},
                       false,
                       PageLaunched("Title", "Statistics")},
        NavigationCase{"StatisticsBack",
                       TapOn("TitlePage/Statistics"),
                       TapOn("StatisticsPage/Back"),
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Statistics", "Title")},
        NavigationCase{"OptionsBack",
                       TapOn("TitlePage/NewGame"),
                       TapOn("OptionsPage/Back"),
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Options", "Title")},
        NavigationCase{"EscapeLeavesOptions",
                       TapOn("TitlePage/NewGame"),
                       kEscape,
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Options", "Title")},
        NavigationCase{"EscapeLeavesHelp",
                       TapOn("TitlePage/Help"),
                       kEscape,
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Help", "Title")},
        NavigationCase{"EscapeLeavesStatistics",
                       TapOn("TitlePage/Statistics"),
                       kEscape,
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       PageLaunched("Statistics", "Title")},
        NavigationCase{"EscapeOnTheGamePageDoesNothing",
                       kStartAGame,
                       kEscape,
                       {},
                       {"GameBoardPage"},
                       false,
                       ""},
        NavigationCase{"LegalOpensTheDialogAgain",
                       kNothing,
                       [](AppHarness& app) { app.window->navigator().ShowLegalStuff(); },
                       {"HideBanner"},
                       {"TitlePage"},
                       false,
                       ""}),
    [](const ::testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
