/*
 * Checks the functions that turn a definition and its state into what a player sees: a progress
 * text with a bar fill, a number in the reader's locale, and an icon path. They get everything as
 * arguments, so the tests need no registry or window, only hand-made states.
 */
#include "progress/achievement_display.h"

#include <gtest/gtest.h>

#include "progress/achievement_settings.h"
#include "progress_world.h"
#include "test_printers.h"

namespace quorvane {
namespace {

// The milestone counts notification steps, not progress: with a step of 10, milestone 1 stands for
// a progress of 10.
AchievementState State(float progress, int milestone, bool achieved) {
    AchievementState state(progress, achieved);
    state.LastProgressUpdate = milestone;
    return state;
}

TEST(AchievementDisplayTest, ProgressTextAndFill) {
    struct Case {
        const char* name;
        AchievementInfromation info;
        AchievementState state;
        bool exact;
        bool markAchieved;
        QString text;
        double fill;
    };
    const auto goal20 = ProgressionAchievement("g", 20, 10);
    // Without exact, the shown value is milestone times step: progress 15 at milestone 1 and step
    // 10 reads 10 / 20 and fills 0.5, while exact gives 15 / 20 and 0.75. Once achieved, the goal
    // is shown whatever the milestone says, so milestone 1 still reads 20 / 20. The seven digits
    // case fills about 0.00000027, which the tolerance below accepts as 0.
    const Case cases[] = {
        {"unlock", goal20, State(20, 1, true), false, true, "20 / 20 (Achieved)", 1.0},
        {"unlock on a row", goal20, State(20, 1, true), false, false, "20 / 20", 1.0},
        {"milestone", goal20, State(10, 1, false), false, true, "10 / 20", 0.5},
        {"between milestones", goal20, State(15, 1, false), false, true, "10 / 20", 0.5},
        {"exact", goal20, State(15, 1, false), true, true, "15 / 20", 0.75},
        {"suffix", ProgressionAchievement("m", 2.5F, 1, " km"), State(1.25F, 0, false), true, true,
         "1.25 km / 2.5 km", 0.5},
        {"seven digits", ProgressionAchievement("big", 1234567, 1), State(1.0F / 3.0F, 0, false),
         true, true, "0.3333333 / 1234567", 0.0},
        {"plain locked", PlainAchievement("p"), State(0, 0, false), false, true, "(Locked)", 0.0},
        {"plain achieved", PlainAchievement("p"), State(0, 0, true), false, true, "(Achieved)",
         1.0},
    };
    // The C locale keeps the expected texts independent of the machine: a decimal point and no
    // group separators, hence 1234567 and not 1,234,567.
    const QLocale c = QLocale::c();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ProgressDisplay shown =
            DescribeProgress(test.info, test.state, test.exact, test.markAchieved, c);
        EXPECT_EQ(shown.text, test.text);
        EXPECT_NEAR(shown.fill, test.fill, 1e-6);
    }
}

TEST(AchievementDisplayTest, NumbersFollowTheLocale) {
    EXPECT_EQ(FormatProgressNumber(2.5, QLocale(QLocale::German)), "2,5");
    EXPECT_EQ(FormatProgressNumber(20, QLocale(QLocale::German)), "20");
    EXPECT_EQ(FormatProgressNumber(1234567, QLocale(QLocale::English, QLocale::UnitedStates)),
              "1,234,567");
}

TEST(AchievementDisplayTest, IconsFallBackToTheRegistry) {
    AchievementSettings settings = AnnouncingSettings();
    AchievementInfromation own = ProgressionAchievement("o", 5, 1);
    own.LockedIcon = "own-locked.svg";
    AchievementInfromation bare = PlainAchievement("b");
    // With both of its own icons empty, this entry has to take each one from the settings.
    bare.AchievedIcon.clear();
    EXPECT_EQ(IconFor(own, State(0, 0, false), settings), "own-locked.svg");
    EXPECT_EQ(IconFor(own, State(5, 0, true), settings), own.AchievedIcon);
    EXPECT_EQ(IconFor(bare, State(0, 0, false), settings), settings.LockedIcon);
    EXPECT_EQ(IconFor(bare, State(0, 0, true), settings), settings.AchievedIcon);
    EXPECT_EQ(AchievedIconFor(bare, settings), settings.AchievedIcon);
}

}  // namespace
}  // namespace quorvane
