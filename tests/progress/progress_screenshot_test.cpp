// Renders a pop-up in its four looks and the achievements page to PNG files beside the test
// program, for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "progress/achievement_catalog.h"
#include "progress/achievement_popup.h"
#include "progress/achievements_page_controller.h"
#include "progress/stats.h"
#include "progress_world.h"
#include "test_printers.h"

namespace quorvane {
namespace {

// The folder comes from the build as a macro and is not created here; if it is missing, saving
// fails and so does the test.
QString ShotPath(const QString& name) {
    return QDir(QUORVANE_SCREENSHOT_DIR).filePath(name);
}

TEST(ProgressScreenshotTest, PopupInItsFourLooks) {
    ProgressWorld world;
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    // A copy of the second definition is marked as a spoiler and appended at the end, so the
    // indexes of the catalogue's own entries stay as they are and list.size() - 1 finds the copy.
    AchievementInfromation spoiler = catalog.definitions[1];
    spoiler.Spoiler = true;
    catalog.definitions.push_back(spoiler);
    AchievementManager& registry = world.Build(catalog.definitions, catalog.settings);
    const auto& list = registry.AchievementList();
    AchievementState progress(25, false);
    progress.LastProgressUpdate = 2;
    struct Look {
        const char* file;
        std::size_t index;
        AchievementState state;
    };
    const Look looks[] = {
        {"popup_locked.png", 10, AchievementState()},  // the final one, under its lock
        {"popup_progress.png", 0, progress},
        {"popup_achieved.png", 9, AchievementState(1, true)},
        {"popup_spoiler.png", list.size() - 1, AchievementState(5, false)},
    };
    // The sheet is 368 pixels high. With 4 above the first pop-up and 8 between neighbours, four
    // pop-ups fit whole as long as their heights add up to at most 368 - 4 - 3 * 8 = 340.
    QImage sheet(340, 4 * 92, QImage::Format_ARGB32);
    sheet.fill(QColor(0x55, 0x55, 0x55));
    QPainter painter(&sheet);
    int y = 4;
    for (const Look& look : looks) {
        AchievementPopup popup(registry, world.frames.loop);
        popup.Set(list[look.index], look.state);
        // The pop-up is never shown, so it is given its size here; grab() draws a widget at the
        // size it has.
        popup.adjustSize();
        const QPixmap shot = popup.grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(ShotPath(look.file)));
        painter.drawPixmap(10, y, shot);
        y += shot.height() + 8;
    }
    // Painting has to end before the image is saved, so that the file holds all four pop-ups.
    painter.end();
    EXPECT_TRUE(sheet.save(ShotPath("popups.png")));
}

TEST(ProgressScreenshotTest, AchievementsPageAfterSomeGames) {
    ProgressWorld world;
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    AchievementManager& registry = world.Build(catalog.definitions, catalog.settings);
    Stats stats(world.settings, registry);
    // The user plays White throughout. Black wins when i is 0, 3, 6 or 9, which gives four losses
    // and eight wins, spread in turn over the first two difficulties.
    for (int i = 0; i < 12; ++i) {
        stats.OnGameFinished(static_cast<Difficulty>(i % 2), false,
                             i % 3 == 0 ? Engine::RESULT_BLACK_WINS : Engine::RESULT_WHITE_WINS,
                             Engine::WinMethod::ELIMINATION);
    }
    AchievementsPageController page(registry, world.frames.loop);
    page.resize(480, 900);
    page.show();
    // Time moves only when the harness advances it, so each picture is taken at a fixed moment
    // after the page is shown.
    world.frames.Advance(0.3);
    EXPECT_TRUE(page.grab().save(ShotPath("achievements_page.png")));
    world.frames.Advance(1.0);
    page.ShowIntro();
    EXPECT_TRUE(page.grab().save(ShotPath("achievements_page_intro.png")));
    // The pop-up layer over a host, with the stack full.
    world.host.resize(480, 800);
    world.frames.Advance(0.5);
    EXPECT_TRUE(world.host.grab().save(ShotPath("popup_layer.png")));
}

}  // namespace
}  // namespace quorvane
