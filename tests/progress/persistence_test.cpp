// Counters and achievement states outlive the objects that wrote them: the real settings store
// on a temporary data folder, the objects built again on it as at the next start.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/sqlite_settings_store.h"
#include "progress/achievement_catalog.h"
#include "progress/achievement_manager.h"
#include "progress/stats.h"

namespace quorvane {
namespace {

TEST(PersistenceTest, CountersAndAchievementsSurviveARestart) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("settings.sqlite");
    {
        // The block ends the life of the first store and of the objects using it before the same
        // file is opened again, so the second half can learn the counts only from disk.
        SqliteSettingsStore store(path);
        AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
        AchievementManager registry(store, std::move(catalog.definitions), catalog.settings);
        Stats stats(store, registry);
        // The user plays Black and Black wins, so this is a medium win by elimination.
        stats.OnGameFinished(Difficulty::DIFFICULTY_MEDIUM, true, Engine::RESULT_BLACK_WINS,
                             Engine::WinMethod::ELIMINATION);
        for (int i = 0; i < 3; ++i) {
            stats.OnGameFinished(Difficulty::DIFFICULTY_HARD, false, Engine::RESULT_DRAWN,
                                 Engine::WinMethod::NONE);
        }
    }
    SqliteSettingsStore store(path);
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    AchievementManager registry(store, std::move(catalog.definitions), catalog.settings);
    Stats stats(store, registry);
    // One medium win and three hard draws make four games.
    EXPECT_EQ(stats.GamesCompleted(), 4);
    EXPECT_EQ(stats.GamesDrawn(), 3);
    EXPECT_EQ(stats.Counter(Stats::KEY_WON_ELIMINATION), 1);
    EXPECT_EQ(stats.Counter(Stats::KEY_FINISHED_HARD), 3);
    const auto state = [&](const char* key) {
        // The index goes into the list unchecked, so the key has to be one from the catalogue.
        return registry.States()[static_cast<std::size_t>(registry.FindAchievementIndex(key))];
    };
    EXPECT_TRUE(state("ach_win_by_elimination").Achieved);
    EXPECT_TRUE(state("ach_draw_3").Achieved);
    // Each of the four games counts here, while ach_hard_20 below sees only the three hard ones.
    EXPECT_EQ(state("ach_any_50").Progress, 4.0F);
    EXPECT_EQ(state("ach_hard_20").Progress, 3.0F);
    // Progress has moved to 3, yet this separate field is still 0; both have to come back as they
    // were saved.
    EXPECT_EQ(state("ach_hard_20").LastProgressUpdate, 0);
    EXPECT_EQ(state("ach_med_win_10").Progress, 1.0F);
    EXPECT_FALSE(state("ach_all").Achieved);
}

}  // namespace
}  // namespace quorvane
