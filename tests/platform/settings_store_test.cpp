/*
 * Checks that settings survive on disk, and that a damaged file or a failing save does not cost
 * the user what was stored. One suite runs the same checks on the memory and the SQLite store; the
 * others reopen files, break them on purpose or make the system refuse writes. Faults come from
 * real permissions, file types and size limits, so identity, limits and signal handlers have to be
 * restored before a test goes on. SaveCounters() and CountKeys() belong together: one writes
 * numbered keys, the other counts them in a new store. Warnings are counted through a log capture.
 */
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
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
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT leaves only this helper; the calling test is marked as failed but runs on.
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
    // Text that is no number gives the caller's default, while "41" below is converted.
    EXPECT_EQ(store->GetInt("name", 7), 7);
    EXPECT_EQ(store->GetInt("text_int", 0), 41);

    store->SetInt("stats_won_easy", 13);  // overwrite, not a second entry
    EXPECT_EQ(store->GetInt("stats_won_easy", 0), 13);
    store->DeleteKey("stats_won_easy");
    // Deleting a key that does not exist is allowed and has no effect.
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
        // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit
        // in an int.
        store.SetInt("stats_lost_hard", -2147483647 - 1);
        store.SetInt("gdpr_done", 1);
        store.SetString("new_achievements", "1");
        store.SetString("removed", "x");
        store.DeleteKey("removed");
        ASSERT_TRUE(store.Save());
    }
    // A copy under another name cannot be served from anything remembered for the first path. It
    // also shows that the main file alone holds the data, with nothing left in a journal beside
    // it.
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

TEST_F(SettingsFileTest, StringsWithQuotesSeparatorsAndNewlinesRoundTripExactly) {
    // Many of these mean something in an INI file or to QSettings: a leading "@" marks an encoded
    // value, commas separate a list, and semicolons, brackets and equals signs are syntax. Here
    // they must all come back as plain text.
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
        // The default is not among the values, so a lost key cannot pass for a stored one.
        EXPECT_EQ(reopened.GetString(key, "<missing>"), values[i]) << key.toStdString();
    }
}

// Root reads and writes anything; file-system checks as an ordinary user make permission faults
// real. setfsuid() changes only this thread's file identity, and only for root.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) {
            ::setfsuid(65534);
        }
    }
    // Has to run before a test repairs permissions or reads the files again as root, which is why
    // the tests keep this object in an inner block.
    ~AsOrdinaryUser() {
        if (wasRoot_) {
            ::setfsuid(0);
        }
    }
    // A copy going out of scope would switch back to root while the original is still in use.
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    bool wasRoot_;
};

void SaveCounters(const QString& path, int count) {
    SqliteSettingsStore store(path);
    for (int i = 0; i < count; ++i) {
        store.SetInt(QString("stats_%1").arg(i), i);
        // The long strings give the file its bulk: 400 entries make 120000 characters, well over
        // the 64 KiB that the truncation test asks for.
        store.SetString(QString("AchievementState_%1").arg(i), QString(300, QChar('a' + i % 26)));
    }
    ASSERT_TRUE(store.Save());
}

int CountKeys(const QString& path) {
    SqliteSettingsStore store(path);
    int count = 0;
    // Counts from stats_0 up to the first gap, so one lost key in the middle lowers the result.
    // The store is opened for real, so a damaged file would be moved aside by the count itself.
    while (store.HasKey(QString("stats_%1").arg(count))) {
        ++count;
    }
    return count;
}

class SqliteSettingsFaultTest : public SettingsFileTest {
  protected:
    SqliteSettingsFaultTest() {
        // Open to the ordinary user of AsOrdinaryUser.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    }
    // A fault that makes the store start with defaults after moving the file aside.
    void ExpectMovedAsideAndAFreshStore(const QString& path, int keysAside) {
        // Has to exist before the store, whose constructor already gives the warning.
        log::CaptureSink capture;
        {
            SqliteSettingsStore store(path);
            EXPECT_FALSE(store.HasKey("stats_0"));
            EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
            EXPECT_TRUE(capture.Lines().at(0).text.find(".corrupt") != std::string::npos);
            store.SetInt("gdpr_done", 1);
            EXPECT_TRUE(store.Save());
        }
        SqliteSettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("gdpr_done", 0), 1);
        // Still one: reopening the replacement gave no second warning, so it was written as a
        // sound file.
        EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
        // Callers pass -1 when the moved file must not be opened as a store, since that could move
        // it aside in turn.
        if (keysAside >= 0) {
            EXPECT_EQ(CountKeys(path + ".corrupt"), keysAside);
        }
    }
    // The folder is a member of the base class and therefore exists before this is initialised.
    const QString path = PathOf("settings.sqlite");
};

TEST_F(SqliteSettingsFaultTest, AnUnreadableFileIsMovedAsideAndNeverOverwritten) {
    SaveCounters(path, 201);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    {
        const AsOrdinaryUser ordinary;
        // Proves that the fault is real under this identity; otherwise the checks below would say
        // nothing about it.
        ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly));
        ExpectMovedAsideAndAFreshStore(path, -1);
    }
    // Readable again: every one of the 201 keys is still there, beside the new store.
    ASSERT_TRUE(QFile::setPermissions(path + ".corrupt", QFileDevice::Permissions(0x6666)));
    EXPECT_EQ(CountKeys(path + ".corrupt"), 201);
}

TEST_F(SqliteSettingsFaultTest, GarbageIsMovedAsideAsItWasAndNotReadAsKeys) {
    QByteArray garbage;
    for (int i = 0; i < 120000; ++i) {
        // Lines that look like settings, so a lenient text reader would take them for keys; the
        // second one is "junk=919". The largest product, 119999 * 7919 = 950272081, still fits in
        // an int.
        garbage += "junk=" + QByteArray::number(i * 7919 % 1000) + "\n";
    }
    WriteAll(path, garbage);
    ExpectMovedAsideAndAFreshStore(path, -1);
    EXPECT_EQ(ReadAll(path + ".corrupt"), garbage);
}

TEST_F(SqliteSettingsFaultTest, ATruncatedFileIsMovedAside) {
    SaveCounters(path, 400);
    const QByteArray whole = ReadAll(path);
    ASSERT_GT(whole.size(), 64 * 1024);
    // The second cut cannot fall on a page boundary: SQLite pages are at least 512 bytes, so half
    // the file size is a multiple of 256, and 1000 more is not.
    for (const qsizetype cut : {whole.size() / 2, whole.size() / 2 + 1000}) {
        SCOPED_TRACE(cut);
        WriteAll(path, whole.left(cut));
        ExpectMovedAsideAndAFreshStore(path, -1);
        // In the second round a moved file from the first is already there. The size shows that
        // this name holds the latest one.
        EXPECT_EQ(ReadAll(path + ".corrupt").size(), cut);
    }
}

TEST_F(SqliteSettingsFaultTest, ADirectoryOrANamedPipeInItsPlaceIsMovedAsideWithoutHanging) {
    ASSERT_TRUE(QDir().mkdir(path));
    ExpectMovedAsideAndAFreshStore(path, -1);
    EXPECT_TRUE(QFileInfo(path + ".corrupt").isDir() || QFileInfo(path + ".corrupt").isFile());

    const QString pipe = PathOf("pipe.sqlite");
    // Opening a pipe for reading waits until somebody writes to it. A store that simply opened it
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ExpectMovedAsideAndAFreshStore(pipe, -1);
}

TEST_F(SqliteSettingsFaultTest, AReadOnlyFolderRefusesSavesAndKeepsWhatIsThere) {
    const QString folder = PathOf("readonly");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString existing = QDir(folder).filePath("settings.sqlite");
    SaveCounters(existing, 5);
    const QByteArray before = ReadAll(existing);
    const QString missing = QDir(folder).filePath("new.sqlite");
    // Without write permission on the folder nothing in it can be created or renamed, so moving
    // the file aside is not possible either. The execute bits stay so that the files inside can
    // still be reached.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    {
        const AsOrdinaryUser ordinary;
        ASSERT_FALSE(QFile(QDir(folder).filePath("probe")).open(QIODevice::WriteOnly));
        for (const QString& file : {existing, missing}) {
            SCOPED_TRACE(file.toStdString());
            log::CaptureSink capture;
            SqliteSettingsStore store(file);
            store.SetInt("stats_0", 99);
            EXPECT_FALSE(store.Save());
            // The second save must fail as well: a failed one may not mark the change as stored.
            EXPECT_FALSE(store.Save());
            EXPECT_GE(capture.Count(log::Level::Warning), 2u);
        }
    }
    // Writable again, so that the files can be checked and the temporary folder can be removed.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    EXPECT_EQ(ReadAll(existing), before);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(CountKeys(existing), 5);
}

TEST_F(SqliteSettingsFaultTest, AMissingFolderThatAppearsLaterIsSavedInto) {
    const QString folder = PathOf("later");
    const QString file = QDir(folder).filePath("settings.sqlite");
    log::CaptureSink capture;
    SqliteSettingsStore store(file);
    store.SetInt("stats_0", 3);
    // The store does not create the folder, but it keeps the value and tries the file again at the
    // next save.
    EXPECT_FALSE(store.Save());
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(CountKeys(file), 1);
}

// A file-size limit stands in for a full disk: writes past it fail as they would on one.
TEST_F(SqliteSettingsFaultTest, AFullDiskFailsTheSaveKeepsTheLastOneAndLaterSavesWork) {
    SaveCounters(path, 3);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write to fail with an error, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    SqliteSettingsStore store(path);
    store.DeleteKey("stats_0");
    for (int i = 0; i < 2000; ++i) {
        // About 1000000 characters in all, far more than the 8192 bytes of room left below.
        store.SetString(QString("big_%1").arg(i), QString(500, 'x'));
    }
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = static_cast<rlim_t>(QFileInfo(path).size() + 8192);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    {
        log::CaptureSink capture;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
    }
    // The limit holds for every file the process writes, so it is lifted before anything else is
    // checked.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousHandler);
    {
        // A second store on the same file sees only what was committed, while the first still
        // holds its unsaved changes. stats_0 was saved as 0, so the default of -1 tells it from a
        // missing key, and the missing big_0 shows that nothing of the failed save stayed behind.
        SqliteSettingsStore lastCommitted(path);
        EXPECT_EQ(lastCommitted.GetInt("stats_0", -1), 0);
        EXPECT_FALSE(lastCommitted.HasKey("big_0"));
    }
    // The same store saves again without setting anything anew, so the deletion and the strings
    // must have outlived the failure.
    EXPECT_TRUE(store.Save());
    SqliteSettingsStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("stats_0"));
    EXPECT_TRUE(reopened.HasKey("big_1999"));
}

TEST(AppDataFolderTest, IsCreatedWhenMissing) {
    // Points the standard paths to a separate test location. It has to come first, because the
    // folder found below is removed with everything in it.
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(expected.isEmpty());
    QDir(expected).removeRecursively();
    EXPECT_EQ(AppDataFolder(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    // The settings hold a running online game's seat: the folder is the user's alone, also
    // when an earlier run left it open to others.
    EXPECT_TRUE(IsPrivateFolder(expected));
    ASSERT_TRUE(QFile::setPermissions(expected, QFile::permissions(expected) |
                                                    QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
    // Makes sure that the folder really was open to others, or the last check would pass without
    // AppDataFolder() doing anything.
    ASSERT_FALSE(IsPrivateFolder(expected));
    EXPECT_EQ(AppDataFolder(), expected);
    EXPECT_TRUE(IsPrivateFolder(expected));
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
    // Failed saves are counted too: one failure and one success make 2, but only the failure
    // warns.
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
}

}  // namespace
}  // namespace quorvane
