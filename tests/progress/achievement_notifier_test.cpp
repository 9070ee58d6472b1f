/*
 * Follows announcements from the registry to the pop-ups on screen. An unlock or milestone becomes
 * a pop-up that either goes on screen at once or waits in a backlog when all places are taken;
 * each one that has left makes room for the oldest waiting one. Time moves only through
 * world.frames.Advance, so the tests step to just before or after a limit without real waiting.
 * The remaining tests look at what a single pop-up shows and at how the layer sits on its host.
 */
#include "progress/achievement_notifier.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "progress/achievement_popup.h"
#include "progress/fill_bar.h"
#include "progress_world.h"
#include "test_printers.h"

namespace quorvane {
namespace {

// Five plain achievements on the default settings: 3 on screen, 3 s each, 0.1 s to shrink.
struct FivePopups : ::testing::Test {
    // This must be declared before registry, whose initializer calls Build on it; members are
    // initialized in the order of declaration.
    ProgressWorld world;
    AchievementManager& registry =
        world.Build({PlainAchievement("a"), PlainAchievement("b"), PlainAchievement("c"),
                     PlainAchievement("d"), PlainAchievement("e")});

    // Titles stand in for the pop-ups and come in order of arrival, oldest first.
    [[nodiscard]] QStringList OnScreen() const {
        QStringList titles;
        for (AchievementPopup* popup : world.notifier->OnScreen()) {
            titles << popup->Title().text();
        }
        return titles;
    }
};

TEST_F(FivePopups, ThreeComeOnScreenAndTheBacklogDrainsOneForOne) {
    for (int i = 0; i < 5; ++i) {
        registry.Unlock(i);
    }
    EXPECT_EQ(OnScreen(), (QStringList{"a title", "b title", "c title"}));
    // Three places for five unlocks leave two waiting. They already exist as pop-ups and are only
    // kept hidden.
    EXPECT_EQ(world.notifier->BackLog().size(), 2U);
    for (AchievementPopup* waiting : world.notifier->BackLog()) {
        EXPECT_FALSE(waiting->isVisible());
    }
    // At exactly 3.0 s the display time is over, but a shrinking pop-up still holds its place, so
    // nothing moves up yet.
    world.frames.Advance(3.0);
    EXPECT_EQ(OnScreen().size(), 3);  // leaving, still shrinking
    // The three left together, so the first two pulled in one each.
    world.frames.Advance(0.12);
    EXPECT_EQ(OnScreen(), (QStringList{"d title", "e title"}));
    EXPECT_TRUE(world.notifier->BackLog().empty());
    // The two that moved up get their full 3 s from the moment they appeared; 3.2 s covers that
    // and the 0.1 s of shrinking.
    world.frames.Advance(3.2);
    EXPECT_TRUE(OnScreen().isEmpty());
}

// The pop-ups start at 0, 0.5 and 1.0 s, so with 3 s on screen and 0.1 s to shrink they are gone
// at 3.1, 3.6 and 4.1 s. The two jumps below stop just after the first two of these times.
TEST_F(FivePopups, EachLeavingPopupPullsInTheOldestWaitingOne) {
    registry.Unlock(0);
    world.frames.Advance(0.5);
    registry.Unlock(1);
    world.frames.Advance(0.5);
    for (int i = 2; i < 5; ++i) {
        registry.Unlock(i);
    }
    world.frames.Advance(2.15);  // 3.15 s: the first has left
    EXPECT_EQ(OnScreen(), (QStringList{"b title", "c title", "d title"}));
    world.frames.Advance(0.5);  // 3.65 s: the second has left
    EXPECT_EQ(OnScreen(), (QStringList{"c title", "d title", "e title"}));
}

TEST_F(FivePopups, FireworksOnlyForUnlocksShownAtOnce) {
    registry.Unlock(0);
    EXPECT_TRUE(world.notifier->explosion().isVisible());
    registry.Unlock(1);
    registry.Unlock(2);
    registry.Unlock(3);  // waits in the backlog
    // Long enough for the fireworks of the first unlocks to end while their pop-ups are still up,
    // so that a later burst could only come from the waiting one.
    world.frames.Advance(1.6);
    EXPECT_FALSE(world.notifier->explosion().isVisible());
    world.frames.Advance(1.6);  // the first pop-up leaves; the waiting unlock comes in
    ASSERT_EQ(OnScreen().last(), "d title");
    // The waiting unlock came on screen about 0.1 s ago, when a burst of its own would still be
    // running.
    EXPECT_FALSE(world.notifier->explosion().isVisible());
}

TEST_F(FivePopups, ALeavingPopupShrinksOverATenthOfASecond) {
    registry.Unlock(0);
    AchievementPopup* popup = world.notifier->OnScreen().front();
    const int fullHeight = popup->height();
    world.frames.Advance(2.99);
    EXPECT_EQ(popup->Scale(), 1.0);
    // The clock stands at 3.05 s, so about 0.05 of the 0.1 s has passed. The wide limits leave
    // room for how the frames happen to fall.
    world.frames.Advance(0.06);  // the trigger fired at 3.0 s; about half-way now
    EXPECT_GT(popup->Scale(), 0.2);
    EXPECT_LT(popup->Scale(), 0.8);
    // Shrinking takes real height away instead of only drawing smaller.
    EXPECT_LT(popup->height(), fullHeight);
    world.frames.Advance(0.1);
    EXPECT_TRUE(world.notifier->OnScreen().empty());
}

TEST(AchievementNotifierTest, AMilestoneStartsNoFireworks) {
    ProgressWorld world;
    AchievementManager& registry = world.Build({ProgressionAchievement("g", 20, 10)});
    registry.AddAchievementProgress(0, 10);
    ASSERT_EQ(world.notifier->OnScreen().size(), 1U);
    const AchievementPopup& popup = *world.notifier->OnScreen().front();
    EXPECT_EQ(popup.Percent().text(), "10 / 20");
    EXPECT_DOUBLE_EQ(popup.ProgressBar().Fill(), 0.5);
    EXPECT_FALSE(world.notifier->explosion().isVisible());
    registry.AddAchievementProgress(0, 10);
    // The second pop-up is added behind the first, so back() is the unlock. Pop-ups add
    // "(Achieved)" to the text, unlike the rows of the achievements page.
    EXPECT_EQ(world.notifier->OnScreen().back()->Percent().text(), "20 / 20 (Achieved)");
    EXPECT_DOUBLE_EQ(world.notifier->OnScreen().back()->ProgressBar().Fill(), 1.0);
    EXPECT_TRUE(world.notifier->explosion().isVisible());
}

TEST(AchievementPopupTest, SetShowsSpoilersLocksAndIcons) {
    ProgressWorld world;
    AchievementInfromation spoiler = ProgressionAchievement("s", 20, 10);
    spoiler.Spoiler = true;
    AchievementInfromation locked = PlainAchievement("l");
    locked.LockOverlay = true;
    locked.LockedIcon = ":/achievements/icons/lock_overlay.svg";
    AchievementManager& registry = world.Build({spoiler, locked});
    struct Case {
        const char* name;
        int index;
        AchievementState state;
        bool cover;
        bool overlay;
        QString icon;
        QString title;
    };
    // The state is handed to Set directly, so nothing needs unlocking in the registry. A locked
    // spoiler gives away neither icon nor title, only the cover text. With LockOverlay the entry
    // shows the same icon locked or achieved, and the lock is laid over it.
    const Case cases[] = {
        {"locked spoiler", 0, AchievementState(5, false), true, false, "", ""},
        {"achieved spoiler", 0, AchievementState(20, true), false, false,
         ":/achievements/icons/achieved.svg", "s title"},
        {"locked with overlay", 1, AchievementState(), false, true,
         ":/achievements/icons/final.svg", "l title"},
        {"achieved, no overlay", 1, AchievementState(0, true), false, false,
         ":/achievements/icons/final.svg", "l title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AchievementPopup popup(registry, world.frames.loop);
        popup.Set(registry.AchievementList()[c.index], c.state);
        // The pop-up is never shown in this test, so isVisible would be false for all its
        // children. isHidden tells whether the part itself was switched off.
        EXPECT_EQ(!popup.SpoilerOverlay().isHidden(), c.cover);
        EXPECT_EQ(popup.SpoilerText().text(), c.cover ? "Hidden" : "");
        EXPECT_EQ(!popup.OverlayIcon().isHidden(), c.overlay);
        EXPECT_EQ(popup.IconPath(), c.icon);
        EXPECT_EQ(popup.Title().text(), c.title);
    }
}

TEST(AchievementNotifierTest, TheLayerFollowsItsHostAndLetsTapsThrough) {
    ProgressWorld world;
    (void)world.Build({PlainAchievement("a")});
    world.host.resize(600, 900);
    EXPECT_EQ(world.notifier->geometry(), world.host.rect());
    // With this attribute Qt passes mouse events to the widgets beneath, so the layer can cover
    // the whole host and leave its buttons usable.
    EXPECT_TRUE(world.notifier->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(&world.notifier->GetCurrentStack(),
              world.notifier->findChild<QWidget*>("StackLocation"));
}

}  // namespace
}  // namespace quorvane
