/*
 * Drives the achievement registry through unlocking, progress, saving and loading, and watches its
 * effects from outside. A ProgressWorld supplies the surroundings: Build creates the registry, and
 * the tests then read its states next to the announcements, the last sound clip, the reported
 * unlock events and the settings store. Progress calls move a state towards its goal, crossing a
 * step announces a milestone, and reaching the goal goes through the unlock. Stored states are
 * read when the registry is built, so anything a test wants loaded must be in the settings before
 * that.
 */
#include "progress/achievement_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "progress/achievement_popup.h"
#include "progress_world.h"
#include "test_printers.h"

namespace quorvane {
namespace {

const QUrl kChime("qrc:/achievements/sounds/unlock_chime.wav");
const QUrl kSoft("qrc:/achievements/sounds/progress_soft.wav");

TEST(AchievementManagerTest, FreshInstallHasEmptyStatesAndWritesNothing) {
    ProgressWorld world;
    AchievementManager& registry =
        world.Build({ProgressionAchievement("a", 5, 1), PlainAchievement("b")});
    ASSERT_EQ(registry.States().size(), 2U);
    for (const AchievementState& state : registry.States()) {
        EXPECT_EQ(state, AchievementState());
    }
    // Building the registry must not write the empty states back; a missing key is how a fresh
    // install looks.
    EXPECT_FALSE(world.settings.HasKey("AchievementState_0"));
    EXPECT_FALSE(world.settings.HasKey("AchievementState_1"));
    EXPECT_EQ(registry.GetAchievedPercentage(), 0.0F);
    EXPECT_EQ(registry.FindAchievementIndex("b"), 1);
    // Keys are matched with their case, and -1 means not found. AchievementExists refuses that
    // same -1, so a failed lookup can be passed on to it.
    EXPECT_EQ(registry.FindAchievementIndex("B"), -1);
    EXPECT_TRUE(registry.AchievementExists(1));
    EXPECT_FALSE(registry.AchievementExists(2));
    EXPECT_FALSE(registry.AchievementExists(-1));
}

// Goal 50, step 10, announcing on: which additions announce which milestone.
TEST(AchievementManagerTest, MilestonesOfGoalFiftyStepTen) {
    struct Step {
        float add;
        int milestoneAfter;
        std::size_t announcedAfter;
        bool achieved;
    };
    // The milestone is the progress divided by the step, rounded down: 35 / 10 gives 3. Going from
    // 15 to 35 passes milestones 2 and 3 in one call, yet only the highest is announced. At 50 the
    // unlock takes the place of a milestone announcement, so LastProgressUpdate stays at 4
    // although 50 / 10 is 5.
    const std::vector<Step> steps{
        {10, 1, 1, false},  // progress 10: milestone 1
        {5, 1, 1, false},   // 15: nothing new
        {20, 3, 2, false},  // 35: one announcement, for milestone 3 only
        {14, 4, 3, false},  // 49: milestone 4
        {1, 4, 4, true},    // 50: the unlock
        {5, 4, 4, true},    // already achieved: nothing
    };
    ProgressWorld world;
    AchievementManager& registry = world.Build({ProgressionAchievement("ach", 50, 10)});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        registry.AddAchievementProgress(0, steps[i].add);
        EXPECT_EQ(registry.States()[0].LastProgressUpdate, steps[i].milestoneAfter);
        EXPECT_EQ(world.Announced(), steps[i].announcedAfter);
        EXPECT_EQ(registry.States()[0].Achieved, steps[i].achieved);
    }
    // The last addition came after the unlock and must not lift the progress to 55.
    EXPECT_EQ(registry.States()[0].Progress, 50.0F);
    ASSERT_EQ(world.UnlockEvents().size(), 1U);
    EXPECT_EQ(world.UnlockEvents()[0], R"({"Achievement":"ach"})");
}

TEST(AchievementManagerTest, ReachingTheGoalUnlocksAtExactlyTheGoal) {
    struct Case {
        const char* name;
        float start;
        float add;
        bool set;
    };
    // Progress is held at the goal: 15 + 5 lands on 20, 18 + 7 would be 25 and a set of 99 is far
    // beyond, yet all three must end at 20.
    const Case cases[] = {
        {"exactly the goal", 15, 5, false},
        {"past the goal", 18, 7, false},
        {"set past the goal", 0, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld world;
        AchievementManager& registry = world.Build({ProgressionAchievement("g", 20, 10)});
        registry.SetAchievementProgress(0, c.start);
        // Starting at 15 or 18 already crosses milestone 1 at 10. Clearing the clip here makes
        // sure that the sound checked below comes from the call under test.
        world.sound.SetClip({});
        c.set ? registry.SetAchievementProgress(0, c.add)
              : registry.AddAchievementProgress(0, c.add);
        EXPECT_TRUE(registry.States()[0].Achieved);
        EXPECT_EQ(registry.States()[0].Progress, 20.0F);
        EXPECT_EQ(world.sound.Clip(), kChime);
        EXPECT_EQ(world.UnlockEvents().size(), 1U);
    }
}

TEST(AchievementManagerTest, ProgressOnPlainOrAchievedAchievementsDoesNothing) {
    ProgressWorld world;
    AchievementManager& registry =
        world.Build({PlainAchievement("plain"), ProgressionAchievement("done", 3, 1)});
    // The unlock makes its own announcement and sound, so the snapshot, the count and the cleared
    // clip have to come after it.
    registry.Unlock(1);
    const auto before = registry.States();
    const std::size_t announced = world.Announced();
    world.sound.SetClip({});
    registry.AddAchievementProgress(0, 1);
    registry.SetAchievementProgress(0, 1);
    registry.AddAchievementProgress(1, 1);
    registry.SetAchievementProgress(1, 1);  // a smaller value must not undo the unlock
    EXPECT_EQ(registry.States(), before);
    EXPECT_EQ(world.Announced(), announced);
    EXPECT_TRUE(world.sound.Clip().isEmpty());
}

TEST(AchievementManagerTest, QuietSettingsAndSpoilersAnnounceOnlyTheUnlock) {
    struct Case {
        const char* name;
        bool displayAchievements;
        bool spoiler;
    };
    // Either condition alone must silence the milestones, so each case turns on just one of them.
    for (const Case c : {Case{"announcing off", false, false}, Case{"spoiler", true, true}}) {
        SCOPED_TRACE(c.name);
        ProgressWorld world;
        AchievementSettings config = AnnouncingSettings();
        config.DisplayAchievements = c.displayAchievements;
        AchievementInfromation info = ProgressionAchievement("q", 20, 5);
        info.Spoiler = c.spoiler;
        AchievementManager& registry = world.Build({info}, config);
        world.sound.SetClip({});
        registry.AddAchievementProgress(0, 12);
        // Progress 12 at step 5 has passed two steps, but LastProgressUpdate records announced
        // milestones only and so stays at 0.
        EXPECT_EQ(registry.States()[0].LastProgressUpdate, 0);
        EXPECT_EQ(world.Announced(), 0U);
        EXPECT_TRUE(world.sound.Clip().isEmpty());
        // 12 + 8 reaches the goal of 20. The unlock is announced, heard and reported in spite of
        // the silence before it.
        registry.AddAchievementProgress(0, 8);
        EXPECT_EQ(world.Announced(), 1U);
        EXPECT_EQ(world.sound.Clip(), kChime);
        EXPECT_EQ(world.UnlockEvents().size(), 1U);
    }
}

TEST(AchievementManagerTest, AMilestonePlaysTheProgressSoundAndReportsNoUnlock) {
    ProgressWorld world;
    AchievementManager& registry = world.Build({ProgressionAchievement("m", 20, 10)});
    registry.AddAchievementProgress("m", 10);
    // The two clips are how the tests tell the outcomes apart: kSoft for a milestone, kChime for
    // an unlock.
    EXPECT_EQ(world.sound.Clip(), kSoft);
    EXPECT_EQ(world.Announced(), 1U);
    EXPECT_TRUE(world.UnlockEvents().empty());
}

// Setting 25 at step 10 records milestone 2. Going back to 5 lowers the progress but not the
// milestone, because LastProgressUpdate only remembers how far announcements have come.
TEST(AchievementManagerTest, SetProgressStoresASmallerValueButKeepsTheMilestone) {
    ProgressWorld world;
    AchievementManager& registry = world.Build({ProgressionAchievement("s", 50, 10)});
    registry.SetAchievementProgress(0, 25);
    registry.SetAchievementProgress(0, 5);
    EXPECT_EQ(registry.States()[0].Progress, 5.0F);
    EXPECT_EQ(registry.States()[0].LastProgressUpdate, 2);
}

// A, B, F with F final: F unlocks right after B, with its own announcement.
TEST(AchievementManagerTest, FinalAchievementComesLastOrFirstInTheList) {
    struct Case {
        const char* name;
        std::vector<QString> order;
        std::vector<QString> unlock;
        std::vector<QString> reported;
    };
    const Case cases[] = {
        {"final last", {"A", "B", "F"}, {"A", "B"}, {"A", "B", "F"}},
        {"final last, one unlock", {"A", "B", "F"}, {"A"}, {"A"}},
        {"final first", {"F", "A", "B"}, {"A"}, {"A", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld world;
        std::vector<AchievementInfromation> definitions;
        for (const QString& key : c.order) {
            definitions.push_back(PlainAchievement(key));
        }
        AchievementSettings config = AnnouncingSettings();
        config.UseFinalAchievement = true;
        config.FinalAchievementKey = "F";
        AchievementManager& registry = world.Build(definitions, config);
        for (const QString& key : c.unlock) {
            registry.Unlock(key);
        }
        std::vector<QString> reported;
        for (const QByteArray& json : world.UnlockEvents()) {
            // Splitting {"Achievement":"A"} at the quotes gives the brace, Achievement, the colon,
            // A and the closing brace. Counted from 0, the key is piece 3.
            reported.push_back(QString::fromUtf8(json).section('"', 3, 3));
        }
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(world.Announced(), c.reported.size());
    }
}

TEST(AchievementManagerTest, AchievedPercentage) {
    ProgressWorld world;
    AchievementManager& registry = world.Build({PlainAchievement("a"), PlainAchievement("b"),
                                                PlainAchievement("c"), PlainAchievement("d")});
    // One of four unlocked makes 25 percent.
    registry.Unlock(2);
    EXPECT_EQ(registry.GetAchievedCount(), 1);
    EXPECT_FLOAT_EQ(registry.GetAchievedPercentage(), 25.0F);
    // An empty list must give 0 and not the result of dividing by zero.
    AchievementManager& none = world.Build({});
    EXPECT_EQ(none.GetAchievedPercentage(), 0.0F);
}

// The record's name carries the index and not the key, so the order of the definitions is part of
// the save format. Fields appear in alphabetical order because QJsonObject keeps its keys sorted.
TEST(AchievementManagerTest, StatesAreSavedAsJsonRecordsByPosition) {
    ProgressWorld world;
    AchievementSettings config = AnnouncingSettings();
    config.AutoSave = true;
    AchievementManager& registry =
        world.Build({ProgressionAchievement("a", 50, 10), PlainAchievement("b")}, config);
    // The value 12.5 is exact in binary, so it comes out as written. Divided by the step of 10 it
    // gives milestone 1.
    registry.AddAchievementProgress(0, 12.5F);
    EXPECT_EQ(world.settings.GetString("AchievementState_0", ""),
              R"({"Achieved":false,"LastProgressUpdate":1,"Progress":12.5})");
    // This achievement was not touched, yet its record is there: a save writes the whole list.
    EXPECT_EQ(world.settings.GetString("AchievementState_1", ""),
              R"({"Achieved":false,"LastProgressUpdate":0,"Progress":0})");
    const int saves = world.settings.SaveCount();
    registry.Unlock("b");
    // However many records are written, one unlock costs a single save of the store.
    EXPECT_EQ(world.settings.SaveCount(), saves + 1);
    EXPECT_EQ(world.settings.GetString("AchievementState_1", ""),
              R"({"Achieved":true,"LastProgressUpdate":0,"Progress":0})");
}

TEST(AchievementManagerTest, WithoutAutoSaveNothingIsWritten) {
    ProgressWorld world;
    AchievementManager& registry = world.Build({ProgressionAchievement("a", 5, 1)});
    const int saves = world.settings.SaveCount();
    registry.AddAchievementProgress(0, 2);
    registry.Unlock(0);
    // The progress and the unlock live in memory only; leaving AutoSave off must keep both the
    // records and the save count as they were.
    EXPECT_FALSE(world.settings.HasKey("AchievementState_0"));
    EXPECT_EQ(world.settings.SaveCount(), saves);
}

TEST(AchievementManagerTest, ResetLeavesEveryStoredStatePresentAndEmpty) {
    ProgressWorld world;
    // A record past the end of the list, as a longer list would have left it. Resetting must go by
    // the current definitions and not sweep up everything with this prefix.
    world.settings.SetString("AchievementState_7", "beyond the list, left alone");
    AchievementManager& registry =
        world.Build({ProgressionAchievement("a", 5, 1), PlainAchievement("b")});
    registry.AddAchievementProgress(0, 3);
    registry.Unlock(1);
    // This world is built without AutoSave, so the progress and the unlock above stay in memory,
    // but the reset itself still writes to the store.
    registry.ResetAchievementState();
    for (const char* key : {"AchievementState_0", "AchievementState_1"}) {
        EXPECT_EQ(AchievementState::FromJson(world.settings.GetString(key, "")),
                  AchievementState());
    }
    // The states in memory are emptied together with the stored ones, and the list keeps its
    // length of two.
    EXPECT_EQ(registry.States(), std::vector<AchievementState>(2));
    EXPECT_EQ(world.settings.GetString("AchievementState_7", ""), "beyond the list, left alone");
}

// Index and key forms with nothing behind them: one error each, nothing changes.
TEST(AchievementManagerTest, AnIndexOrKeyOutOfRangeIsLoggedAndChangesNothing) {
    ProgressWorld world;
    AchievementSettings config = AnnouncingSettings();
    // Saving is switched on so that a call which wrongly went ahead would show up in the save
    // count as well.
    config.AutoSave = true;
    AchievementManager& registry = world.Build({ProgressionAchievement("a", 5, 1)}, config);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* logged;
    };
    // The key forms log the key they were given and not the -1 that the lookup yields. NaN and
    // infinity come with a valid index, so they are refused for their value alone: NaN compares
    // false with everything, so a plain check against the goal would let it through and leave it
    // in the state.
    const Case cases[] = {
        {"Unlock(-1)", [&] { registry.Unlock(-1); },
         "Unlock: no achievement at index -1 (there are 1)"},
        {"Unlock(1)", [&] { registry.Unlock(1); },
         "Unlock: no achievement at index 1 (there are 1)"},
        {"Set(7)", [&] { registry.SetAchievementProgress(7, 1); },
         "SetAchievementProgress: no achievement at index 7 (there are 1)"},
        {"Add(-3)", [&] { registry.AddAchievementProgress(-3, 1); },
         "AddAchievementProgress: no achievement at index -3 (there are 1)"},
        {"Display(1)", [&] { registry.DisplayUnlock(1); },
         "DisplayUnlock: no achievement at index 1 (there are 1)"},
        {"Unlock(key)", [&] { registry.Unlock("nope"); },
         "Unlock: no achievement with key \"nope\""},
        {"Add(key)", [&] { registry.AddAchievementProgress("nope", 1); },
         "AddAchievementProgress: no achievement with key \"nope\""},
        {"Set(key)", [&] { registry.SetAchievementProgress("nope", 1); },
         "SetAchievementProgress: no achievement with key \"nope\""},
        {"Add(NaN)", [&] { registry.AddAchievementProgress(0, std::nanf("")); },
         "AddAchievementProgress: progress nan is not a number of progress"},
        {"Set(inf)",
         [&] { registry.SetAchievementProgress(0, std::numeric_limits<float>::infinity()); },
         "SetAchievementProgress: progress inf is not a number of progress"},
    };
    const int saves = world.settings.SaveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case makes the comparison below exact: one error line from this call
        // and nothing else.
        log::CaptureSink capture;
        c.call();
        EXPECT_EQ(capture.Lines(), (std::vector<log::Line>{{log::Level::Error, c.logged}}));
        EXPECT_EQ(registry.States()[0], AchievementState());
        EXPECT_EQ(world.Announced(), 0U);
        EXPECT_EQ(world.settings.SaveCount(), saves);
    }
}

TEST(AchievementManagerTest, UnreadableStoredStatesStartEmptyWithOneWarningEach) {
    struct Case {
        const char* name;
        QString text;
    };
    // Each record breaks a single rule: it must be a JSON object, Progress a number that is not
    // negative and fits a float (1e300 is far above the float maximum of about 3.4e38),
    // LastProgressUpdate a whole number from 0 up, and Achieved a real boolean. Neither the text
    // "3" nor the number 1 is converted.
    const Case cases[] = {
        {"garbage", "not json at all"},
        {"an array", "[1, 2]"},
        {"negative progress", R"({"Progress": -1, "LastProgressUpdate": 0, "Achieved": false})"},
        {"huge progress", R"({"Progress": 1e300, "LastProgressUpdate": 0, "Achieved": false})"},
        {"progress as text", R"({"Progress": "3", "LastProgressUpdate": 0, "Achieved": false})"},
        {"negative milestone", R"({"Progress": 3, "LastProgressUpdate": -2, "Achieved": false})"},
        {"fractional milestone",
         R"({"Progress": 3, "LastProgressUpdate": 1.5, "Achieved": false})"},
        {"achieved as number", R"({"Progress": 3, "LastProgressUpdate": 0, "Achieved": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld world;
        // Both records go in before Build, which is when they are read. The good one at position 0
        // shows that one bad record does not cost its neighbour anything.
        world.settings.SetString("AchievementState_1", c.text);
        world.settings.SetString("AchievementState_0",
                                 R"({"Progress": 4, "LastProgressUpdate": 1, "Achieved": false})");
        // The sink must exist before Build, because the warning is logged while the states are
        // loaded.
        log::CaptureSink capture;
        AchievementManager& registry =
            world.Build({ProgressionAchievement("a", 10, 2), ProgressionAchievement("b", 10, 2)});
        EXPECT_EQ(registry.States()[0].Progress, 4.0F);
        EXPECT_EQ(registry.States()[1], AchievementState());
        EXPECT_EQ(capture.Lines(),
                  (std::vector<log::Line>{{log::Level::Warning,
                                           "Stored achievement state AchievementState_1 is "
                                           "unreadable; starting it empty"}}));
        // The unreadable text stays in the store; loading alone does not overwrite it.
        EXPECT_EQ(world.settings.GetString("AchievementState_1", ""), c.text);
    }
}

TEST(AchievementManagerTest, AnUndefinedFinalAchievementIsLoggedAndStaysOff) {
    ProgressWorld world;
    AchievementSettings config = AnnouncingSettings();
    config.UseFinalAchievement = true;
    config.FinalAchievementKey = "missing";
    log::CaptureSink capture;
    AchievementManager& registry = world.Build({PlainAchievement("a")}, config);
    // The missing key is reported once the registry is built, before anything is unlocked.
    EXPECT_TRUE(capture.Contains(log::Level::Error,
                                 "Final achievement \"missing\" is not defined; it stays off"));
    // This unlocks the whole list, the moment at which a final achievement would follow. With none
    // defined, the count has to stay at one.
    registry.Unlock(0);
    EXPECT_EQ(registry.GetAchievedCount(), 1);
}

}  // namespace
}  // namespace quorvane
