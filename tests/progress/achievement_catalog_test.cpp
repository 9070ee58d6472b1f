/*
 * Checks how achievement JSON becomes a catalog of settings and definitions. Two tests load the
 * game's own data and hold it against the keys that Stats advances and against the picture and
 * sound files it names. The other two feed short JSON texts to FromJson, which returns a variant:
 * either the finished catalog or a QString with the reason for refusing. Each test loads its own
 * catalog, so they can run in any order.
 */
#include "progress/achievement_catalog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "progress/stats.h"
#include "progress/svg_pixmap.h"

namespace quorvane {
namespace {

// The length is passed along because a string_view need not end in a null byte.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(AchievementCatalogTest, TheGameDataDefinesEveryKeyTheStatisticsAdvance) {
    const AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    QSet<QString> keys;
    for (const auto& info : catalog.definitions) {
        keys.insert(info.Key);
    }
    std::vector<std::string_view> advanced{Stats::ACH_ANY, Stats::ACH_DRAW, Stats::ACH_LOSE,
                                           Stats::ACH_WIN_BY_ELIMINATION};
    // The two lists must bring the four single keys to exactly ten, so a key added to Stats fails
    // the count below until this test takes it into account.
    advanced.insert(advanced.end(), Stats::finishedAchKey.begin(), Stats::finishedAchKey.end());
    advanced.insert(advanced.end(), Stats::wonAchKey.begin(), Stats::wonAchKey.end());
    ASSERT_EQ(advanced.size(), 10U);
    for (std::string_view key : advanced) {
        SCOPED_TRACE(std::string(key));
        const auto found = std::find_if(catalog.definitions.begin(), catalog.definitions.end(),
                                        [&](const auto& info) { return info.Key == Q(key); });
        // This has to end the test on failure, because the checks below dereference found and the
        // end iterator refers to no entry.
        ASSERT_NE(found, catalog.definitions.end());
        EXPECT_TRUE(found->Progression);
        EXPECT_GT(found->ProgressGoal, 0.0F);
        EXPECT_GE(found->NotificationFrequency, 1.0F);
        EXPECT_FALSE(found->DisplayName.isEmpty());
        EXPECT_FALSE(found->Description.isEmpty());
    }
    // The goals the keys name.
    const std::map<QString, float> goals{{"ach_any_50", 50},      {"ach_easy_20", 20},
                                         {"ach_easy_win_10", 10}, {"ach_lose_10", 10},
                                         {"ach_draw_3", 3},       {"ach_win_by_elimination", 1}};
    // The loop walks the definitions, so keys that have no goal in the map are passed over.
    // Comparing floats for equality works here because small whole numbers are exact in a float.
    for (const auto& info : catalog.definitions) {
        if (goals.contains(info.Key)) {
            EXPECT_EQ(info.ProgressGoal, goals.at(info.Key)) << info.Key.toStdString();
        }
    }
    EXPECT_EQ(catalog.definitions.size(), 11U);
    EXPECT_TRUE(catalog.settings.UseFinalAchievement);
    // Order in the data matters beyond looks: saved states are stored by position, as
    // AchievementState_0, AchievementState_1 and so on, so moving an entry would hand its stored
    // progress to another one.
    EXPECT_EQ(catalog.definitions.back().Key, catalog.settings.FinalAchievementKey);
    EXPECT_TRUE(catalog.settings.AutoSave);
    EXPECT_TRUE(catalog.settings.DisplayAchievements);
    EXPECT_EQ(catalog.settings.OpenMenuKey, Qt::Key_F2);
}

TEST(AchievementCatalogTest, EveryPictureAndSoundOfTheGameDataIsThere) {
    const AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    QStringList pictures{catalog.settings.LockedIcon, catalog.settings.AchievedIcon};
    for (const auto& info : catalog.definitions) {
        pictures << info.AchievedIcon;
        // An entry may leave LockedIcon empty; IconFor then takes the one from the settings, which
        // is already in the list.
        if (!info.LockedIcon.isEmpty()) {
            pictures << info.LockedIcon;
        }
    }
    for (const QString& picture : pictures) {
        EXPECT_FALSE(SvgPixmap(picture, 32).isNull()) << picture.toStdString();
    }
    for (const QUrl& sound : {catalog.settings.AchievedSound, catalog.settings.ProgressMadeSound}) {
        // QFile wants a resource name that starts with a colon, while the settings hold a qrc URL.
        // For qrc:/a/b.wav the path is /a/b.wav, which gives :/a/b.wav.
        QFile file(":" + sound.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sound.toString().toStdString();
        // A WAV file begins with these four bytes, so a resource that exists but holds another
        // format fails here.
        EXPECT_TRUE(file.read(4) == "RIFF");
    }
}

TEST(AchievementCatalogTest, RefusesDataTheRegistryCannotWorkWith) {
    // Wraps the given text in an Achievements list. The text may hold several objects separated by
    // commas, as the repeated key case does.
    const auto entry = [](const char* fields) {
        return QByteArray(R"({"Achievements": [)") + fields + "]}";
    };
    struct Case {
        const char* name;
        QByteArray json;
        const char* reason;
    };
    // Each text breaks one rule and meets the ones its message does not concern. The goal 0 case
    // simply leaves ProgressGoal out, so a missing goal is refused like one of 0. Positions in the
    // messages count from 0, which is why the second of two equal keys is reported as achievement
    // 1.
    const Case cases[] = {
        {"not JSON", "{", "not JSON: "},
        {"no list", R"({"Settings": {}})", "no \"Achievements\" list"},
        {"no key", entry(R"({"DisplayName": "x"})"), "achievement 0 (\"\") has no Key"},
        {"repeated key", entry(R"({"Key": "a"}, {"Key": "a"})"),
         "achievement 1 (\"a\") repeats a Key"},
        {"goal 0", entry(R"({"Key": "g", "Progression": true, "NotificationFrequency": 1})"),
         "achievement 0 (\"g\") needs a ProgressGoal above 0"},
        {"step 0.5",
         entry(
             R"({"Key": "s", "Progression": true, "ProgressGoal": 3, "NotificationFrequency": 0.5})"),
         "achievement 0 (\"s\") needs a NotificationFrequency of at least 1"},
        {"final undefined",
         R"({"Settings": {"UseFinalAchievement": true, "FinalAchievementKey": "z"}, "Achievements": []})",
         "the final achievement \"z\" is not defined"},
        {"no pop-up room", R"({"Settings": {"NumberOnScreen": 0}, "Achievements": []})",
         "NumberOnScreen must be at least 1"},
        {"bad key", R"({"Settings": {"OpenMenuKey": ""}, "Achievements": []})",
         "OpenMenuKey is not a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = AchievementCatalog::FromJson(c.json);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed));
        // Only the beginning is compared, since the text after "not JSON: " is left open by the
        // table.
        EXPECT_TRUE(std::get<QString>(parsed).startsWith(c.reason))
            << std::get<QString>(parsed).toStdString();
    }
}

TEST(AchievementCatalogTest, MissingSettingsKeepTheirDefaults) {
    // The one setting given shows that defaults fill the gaps without replacing what is there. The
    // entry has a Key alone, which is enough as long as it is not a progression.
    const auto parsed = AchievementCatalog::FromJson(
        R"({"Settings": {"OpenMenuKey": "F5"}, "Achievements": [{"Key": "k"}]})");
    ASSERT_TRUE(std::holds_alternative<AchievementCatalog>(parsed));
    const AchievementCatalog& catalog = std::get<AchievementCatalog>(parsed);
    EXPECT_EQ(catalog.settings.DisplayTime, 3.0F);
    EXPECT_EQ(catalog.settings.NumberOnScreen, 3);
    EXPECT_FALSE(catalog.settings.AutoSave);
    EXPECT_EQ(catalog.settings.SpoilerAchievementMessage, "Hidden");
    EXPECT_EQ(catalog.settings.OpenMenuKey, Qt::Key_F5);
    ASSERT_EQ(catalog.definitions.size(), 1U);
    EXPECT_FALSE(catalog.definitions[0].Progression);
}

}  // namespace
}  // namespace quorvane
