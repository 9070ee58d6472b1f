#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/app_data_folder.h"
#include "platform/log.h"
#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"

namespace quorvane {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class SettingsFileTest : public ::testing::Test {
  protected:
    [[nodiscard]] QString PathOf(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Both stores read and convert alike, so code tested against the memory store holds on disk.
class StoreSemanticsTest : public ::testing::TestWithParam<bool> {
  protected:
    std::unique_ptr<SettingsStore> MakeStore() {
        if (GetParam()) {
            return std::make_unique<SqliteSettingsStore>(dir.filePath("s.ini"));
        }
        return std::make_unique<MemorySettingsStore>();
    }
    QTemporaryDir dir;
};

TEST_P(StoreSemanticsTest, GetSetDeleteAndDefaults) {
    const std::unique_ptr<SettingsStore> store = MakeStore();
    EXPECT_FALSE(store->HasKey("gdpr_done"));
    EXPECT_EQ(store->GetInt("gdpr_done", -3), -3);
    EXPECT_EQ(store->GetString("gdpr_done", "none"), "none");

    store->SetInt("stats_won_easy", 12);
    store->SetString("name", "not a number");
    store->SetString("text_int", "41");
    EXPECT_TRUE(store->HasKey("stats_won_easy"));
    EXPECT_EQ(store->GetInt("stats_won_easy", 0), 12);
    EXPECT_EQ(store->GetString("stats_won_easy", ""), "12");
    EXPECT_EQ(store->GetInt("name", 7), 7);
    EXPECT_EQ(store->GetInt("text_int", 0), 41);

    store->SetInt("stats_won_easy", 13);  // overwrite, not a second entry
    EXPECT_EQ(store->GetInt("stats_won_easy", 0), 13);
    store->DeleteKey("stats_won_easy");
    store->DeleteKey("never_there");
    EXPECT_FALSE(store->HasKey("stats_won_easy"));
    EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(MemoryAndSqlite, StoreSemanticsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST_F(SettingsFileTest, ValuesSurviveReopeningAndAFreshReadOfTheFile) {
    const QString path = PathOf("settings.ini");
    {
        SqliteSettingsStore store(path);
        store.SetInt("stats_lost_hard", -2147483647 - 1);
        store.SetInt("gdpr_done", 1);
        store.SetString("new_achievements", "1");
        store.SetString("removed", "x");
        store.DeleteKey("removed");
        ASSERT_TRUE(store.Save());
    }
    const QString copy = PathOf("copy.ini");
    ASSERT_TRUE(QFile::copy(path, copy));
    for (const QString& file : {path, copy}) {
        SCOPED_TRACE(file.toStdString());
        SqliteSettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("stats_lost_hard", 0), -2147483647 - 1);
        EXPECT_EQ(reopened.GetInt("gdpr_done", 0), 1);
        EXPECT_EQ(reopened.GetString("new_achievements", ""), "1");
        EXPECT_FALSE(reopened.HasKey("removed"));
    }
}

TEST_F(SettingsFileTest, StringsWithCharactersSpecialToIniFilesRoundTripExactly) {
    const QStringList values = {
        R"({"Progress":12.5,"LastProgressUpdate":10,"Achieved":false})",
        "a,b",
        "1, 2, 3",
        "@Variant(junk)",
        "@at",
        "  padded  ",
        "semi;colon",
        "#not a comment",
        "[not a section]",
        R"(back\slash and "quotes")",
        "two\nlines\ttab",
        "=equals=",
        "",
        QString::fromUtf8("caf\xc3\xa9 \xe2\x99\x9f"),
        "true",
    };
    const QString path = PathOf("json.ini");
    {
        SqliteSettingsStore store(path);
        for (int i = 0; i < values.size(); ++i) {
            store.SetString(QString("AchievementState_%1").arg(i), values[i]);
        }
        ASSERT_TRUE(store.Save());
    }
    const QString copy = PathOf("json_copy.ini");
    ASSERT_TRUE(QFile::copy(path, copy));
    SqliteSettingsStore reopened(copy);
    for (int i = 0; i < values.size(); ++i) {
        const QString key = QString("AchievementState_%1").arg(i);
        EXPECT_TRUE(reopened.HasKey(key)) << key.toStdString();
        EXPECT_EQ(reopened.GetString(key, "<missing>"), values[i]) << key.toStdString();
    }
}

TEST(AppDataFolderTest, IsCreatedWhenMissing) {
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(expected.isEmpty());
    QDir(expected).removeRecursively();
    EXPECT_EQ(AppDataFolder(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    QDir(expected).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
}

TEST(MemorySettingsStoreTest, CanBeMadeToFailItsSaves) {
    log::CaptureSink capture;
    MemorySettingsStore store;
    store.SetSaveFails(true);
    EXPECT_FALSE(store.Save());
    store.SetSaveFails(false);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
}

}  // namespace
}  // namespace quorvane
