// The whole application: a game played to its end on the real board is counted, advances the
// achievements, pops the announced one up over the page, and the achievements page shows it.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "app/app_harness.h"
#include "app/play_helpers.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_notifier.h"
#include "progress/achievement_popup.h"
#include "progress/achievement_ui.h"
#include "progress/achievements_page_controller.h"
#include "shell/navigator.h"

namespace quorvane {
namespace {

TEST(WindowWiringTest, AFinishedGameIsCountedAndItsMilestonePopsUpOverThePage) {
    AppHarness app;
    app.Frame();
    app.Frame();
    // One game short of the first milestone of "Fifty Games" (step 10).
    app.services->achievements().SetAchievementProgress("ach_any_50", 9);
    StartGameFromTheTitle(app, "White", "Easy");
    PlayToTheEnd(app);

    EXPECT_EQ(app.services->stats().GamesCompleted(), 1);
    auto* notifier = app.window->findChild<AchievementNotifier*>();
    ASSERT_NE(notifier, nullptr);
    std::vector<AchievementPopup*> shown = notifier->OnScreen();
    const auto fifty = std::find_if(shown.begin(), shown.end(), [](AchievementPopup* popup) {
        return popup->Title().text() == "Fifty Games";
    });
    ASSERT_NE(fifty, shown.end());
    EXPECT_TRUE((*fifty)->isVisible());
    EXPECT_EQ((*fifty)->Percent().text(), "10 / 50");
    EXPECT_TRUE(
        app.window->grab().save(QDir(QUORVANE_SCREENSHOT_DIR).filePath("window_popup.png")));

    app.Frame(3.5);  // the pop-ups shrink away
    app.Frame(0.2);
    EXPECT_TRUE(notifier->OnScreen().empty());
    app.window->navigator().ShowTitlePage();
    app.window->navigator().ShowAchievements();
    const QList<AchievementUI*> rows = app.window->achievementsPage().Rows();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0]->Title().text(), "Fifty Games");
    EXPECT_EQ(rows[0]->ProgressText().text(), "10 / 50");
}

}  // namespace
}  // namespace quorvane
