// The current window counts a finished game, pops its achievements up, records the unlock
// and shows the achievements page from its control.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "app/main_window.h"
#include "play/game.h"
#include "play/game_finished_event_args.h"
#include "progress/achievement_notifier.h"
#include "progress/achievement_popup.h"
#include "progress/achievement_ui.h"
#include "progress/achievements_page_controller.h"
#include "support/tap.h"
#include "support/test_services.h"

namespace quorvane {
namespace {

TEST(WindowWiringTest, AFinishedGameIsCountedAnnouncedAndRecorded) {
    TestServices services(TestServices::Manual);
    MainWindow window(services.services);
    window.show();
    window.StartGame(true, Difficulty::DIFFICULTY_HARD);
    window.game().GameFinished.Raise(
        window.game(),
        GameFinishedEventArgs(Engine::RESULT_BLACK_WINS, "Black wins", true,
                              Difficulty::DIFFICULTY_HARD, Engine::WinMethod::ELIMINATION));

    Stats& stats = services.services.stats();
    EXPECT_EQ(stats.Counter(Stats::KEY_WON_HARD), 1);
    EXPECT_EQ(stats.Counter(Stats::KEY_WON_ELIMINATION), 1);
    auto* notifier = window.findChild<AchievementNotifier*>();
    ASSERT_NE(notifier, nullptr);
    ASSERT_EQ(notifier->OnScreen().size(), 1U);
    EXPECT_EQ(notifier->OnScreen().front()->Title().text(), "Clean Sweep");
    EXPECT_TRUE(notifier->OnScreen().front()->isVisible());
    EXPECT_TRUE(window.grab().save(QDir(QUORVANE_SCREENSHOT_DIR).filePath("window_popup.png")));

    (void)services.analytics().Flush();
    const DashboardData data = services.analytics().ReadDashboardData();
    std::map<QString, std::int64_t> counts(data.countsByEvent.begin(), data.countsByEvent.end());
    EXPECT_EQ(counts["GameFinished"], 1);
    EXPECT_EQ(counts["AchievementUnlocked"], 1);

    auto* page = window.findChild<AchievementsPageController*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    ASSERT_TRUE(Tap(*window.findChild<QPushButton*>("Achievements")));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->Rows().size(), 11);
    ASSERT_TRUE(Tap(page->BackButton()));
    EXPECT_FALSE(page->isVisible());
}

}  // namespace
}  // namespace quorvane
