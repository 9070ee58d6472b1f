// The window itself: its icon, its remembered size and position, Ctrl+Q from every page, and the
// online page laid over the title page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app_harness.h"
#include "play_helpers.h"

namespace quorvane {
namespace {

TEST(WindowTest, HasItsIconAndRemembersItsSizeAcrossARestart) {
    AppHarness app;
    EXPECT_FALSE(app.window->windowIcon().isNull());
    // A size that fits the test screen: a larger one is brought down to fit it.
    app.window->resize(610, 700);
    app.window->close();
    app.Restart();
    EXPECT_EQ(app.window->size(), QSize(610, 700));
}

TEST(WindowTest, CtrlQQuitsFromEveryPage) {
    const std::function<void(AppHarness&)> toPage[] = {
        [](AppHarness&) {},
        [](AppHarness& app) { Tap(app.Element("TitlePage/NewGame")); },
        [](AppHarness& app) { StartGameFromTheTitle(app, "White", "Easy"); },
        [](AppHarness& app) { Tap(app.Element("TitlePage/Help")); },
        [](AppHarness& app) { Tap(app.Element("TitlePage/Achievements")); },
        [](AppHarness& app) { Tap(app.Element("TitlePage/Statistics")); },
    };
    for (const auto& goTo : toPage) {
        AppHarness app;
        app.Frame();
        goTo(app);
        const auto shown = app.ShownPages();
        QApplication::setActiveWindow(app.window.get());
        QTest::keyClick(app.window.get(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(app.window->isVisible()) << shown.front();
    }
}

TEST(WindowTest, PlayOnlineOnTheTitlePageOpensTheOnlinePageAndBackClosesIt) {
    AppHarness app;
    app.Frame();
    ASSERT_TRUE(Tap(app.Element("TitlePage/Online")));
    auto& online = FindByName(*app.window, "OnlinePage");
    EXPECT_TRUE(online.isVisible());
    ASSERT_TRUE(Tap(FindByName(online, "Back")));
    EXPECT_FALSE(online.isVisible());
    EXPECT_TRUE(FindByName(*app.window, "TitlePage").isVisible());
}

}  // namespace
}  // namespace quorvane
