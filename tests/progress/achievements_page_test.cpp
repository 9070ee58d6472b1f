/*
 * Exercises the achievements page and the in-game list, the two places where a player can look
 * through all achievements. The page builds its rows from the registry on each visit and does not
 * follow changes while open; it also celebrates, offers an intro and signals when the player wants
 * to leave. The in-game list is opened and closed with a key sent to the host and filters its
 * entries by state. Both read the same registry, which the fixture fills with a progression, a
 * spoiler and a plain achievement.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/log.h"
#include "progress/achievement_popup.h"
#include "progress/achievement_ui.h"
#include "progress/achievements_page_controller.h"
#include "progress/achievenment_list_ingame.h"
#include "progress/fill_bar.h"
#include "progress_world.h"
#include "support/tap.h"
#include "test_printers.h"

namespace quorvane {
namespace {

struct PageTest : ::testing::Test {
    ProgressWorld world;
    // The lambda allows the spoiler flag to be set before Build gets the definitions. It uses
    // world, and page uses the registry, so the order of these three members matters.
    AchievementManager& registry = [this]() -> AchievementManager& {
        AchievementInfromation spoiler = ProgressionAchievement("secret", 20, 10);
        spoiler.Spoiler = true;
        return world.Build(
            {ProgressionAchievement("games", 20, 10), spoiler, PlainAchievement("plain")});
    }();
    AchievementsPageController page{registry, world.frames.loop};

    [[nodiscard]] QStringList RowTitles() const {
        QStringList titles;
        for (AchievementUI* row : page.Rows()) {
            titles << row->Title().text();
        }
        return titles;
    }
};

TEST_F(PageTest, EachVisitListsEveryAchievementOnceWithItsCurrentState) {
    page.resize(480, 800);
    page.show();
    page.hide();
    // Progress made between two visits must appear on the second one, and the rows of the first
    // visit must be gone: three titles are expected, not six.
    registry.AddAchievementProgress("games", 15);
    page.show();
    EXPECT_EQ(RowTitles(), (QStringList{"games title", "secret title", "plain title"}));
    for (AchievementUI* row : page.Rows()) {
        EXPECT_TRUE(row->isVisible());
    }
    const AchievementUI& games = *page.Rows()[0];
    // Progress 15 at step 10 has announced milestone 1, so the row shows 10 and half a bar.
    EXPECT_EQ(games.ProgressText().text(), "10 / 20");  // the last milestone, as announced
    EXPECT_DOUBLE_EQ(games.ProgressBar().Fill(), 0.5);
    EXPECT_EQ(games.Description().text(), "games description");
    EXPECT_EQ(page.Rows()[1]->ProgressText().text(), "0 / 20");
    EXPECT_EQ(page.Rows()[2]->ProgressText().text(), "(Locked)");
    registry.Unlock("plain");
    EXPECT_EQ(page.Rows()[2]->ProgressText().text(), "(Locked)");  // no refresh while open
}

TEST_F(PageTest, AnAchievedRowReadsGoalOverGoal) {
    registry.Unlock("games");
    page.show();
    // A row leaves out the "(Achieved)" that a pop-up would add.
    EXPECT_EQ(page.Rows()[0]->ProgressText().text(), "20 / 20");
    EXPECT_DOUBLE_EQ(page.Rows()[0]->ProgressBar().Fill(), 1.0);
}

TEST_F(PageTest, EveryVisitCelebratesForOneSecond) {
    page.show();
    EXPECT_TRUE(page.explosion().isVisible());
    // Just past the one second, to allow for the length of a frame.
    world.frames.Advance(1.05);
    EXPECT_FALSE(page.explosion().isVisible());
    page.hide();
    page.show();
    EXPECT_TRUE(page.explosion().isVisible());
}

TEST_F(PageTest, IntroShowsOnRequestAndItsButtonDismissesIt) {
    page.show();
    EXPECT_FALSE(page.intro().isVisible());
    // Created after the page is shown, so that only messages from ShowIntro on are captured.
    log::CaptureSink capture;
    page.ShowIntro();
    EXPECT_TRUE(capture.Contains(log::Level::Info, "New wizard to be shown"));
    EXPECT_TRUE(page.intro().isVisible());
    ASSERT_TRUE(Tap(*page.intro().findChild<QPushButton*>("DismissIntro")));
    EXPECT_FALSE(page.intro().isVisible());
}

TEST_F(PageTest, BackAsksThePageFlowToLeave) {
    page.show();
    // The page only emits the signal; leaving is up to whoever listens.
    QSignalSpy back(&page, &AchievementsPageController::BackRequested);
    ASSERT_TRUE(Tap(page.BackButton()));
    EXPECT_EQ(back.count(), 1);
}

TEST_F(PageTest, TheInGameListOpensWithItsKeyAndFilters) {
    const QLocale before;
    // The percentage below is written with a decimal point, which a German default locale would
    // turn into a comma. The default belongs to the whole process, so the old one is put back at
    // the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AchievenmentListIngame list(registry, world.frames.loop, &world.host);
    registry.Unlock("plain");
    EXPECT_FALSE(list.Menu().isVisible());
    QTest::keyClick(&world.host, Qt::Key_F2);
    ASSERT_TRUE(list.Menu().isVisible());
    const auto titles = [&] {
        QStringList shown;
        for (AchievementPopup* entry : list.Entries()) {
            // Entries are pop-ups, and a covered spoiler has no title to compare, so the cover is
            // given a name of its own.
            shown << (entry->SpoilerOverlay().isHidden() ? entry->Title().text() : "(spoiler)");
        }
        return shown;
    };
    EXPECT_EQ(titles(), (QStringList{"games title", "(spoiler)", "plain title"}));
    EXPECT_TRUE(list.Entries().front()->isVisible());
    EXPECT_EQ(list.CountText().text(), "1 / 3");
    // One third as a float lies slightly above the true value; times 100 it comes to about
    // 33.333336, which reads 33.33334 at seven digits.
    EXPECT_EQ(list.CompleteText().text(), "Complete (33.33334%)");
    list.Filter().setCurrentText("Achieved");
    EXPECT_EQ(titles(), (QStringList{"plain title"}));
    list.Filter().setCurrentText("Unachieved");
    // A locked spoiler counts as unachieved and stays covered there.
    EXPECT_EQ(titles(), (QStringList{"games title", "(spoiler)"}));
    QTest::keyClick(&world.host, Qt::Key_F2);
    EXPECT_FALSE(list.Menu().isVisible());
    // The list was closed while on "Unachieved", so finding all three entries shows that opening
    // resets the filter.
    QTest::keyClick(&world.host, Qt::Key_F2);  // opens on "All" again
    EXPECT_EQ(list.Entries().size(), 3);
    EXPECT_EQ(list.Filter().currentText(), "All");
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace quorvane
