/*
 * Checks the log file through what ends up on disk: a test installs the sink into a temporary
 * folder, logs through the ordinary log functions or Qt's, and reads the files back by path. The
 * sink and Qt's message handler are process-wide, so the fixture resets both after each test.
 * Rotation is driven by tiny size limits, and installing twice in one test stands for restarting
 * the app.
 */
#include "platform/app_log_sink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <string>

#include "platform/log.h"

namespace quorvane {
namespace {

// A file that cannot be opened gives an empty list, just as an empty file does. SkipEmptyParts
// drops the piece after the last newline, which would otherwise count as a line.
QStringList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class AppLogSinkTest : public ::testing::Test {
  protected:
    // This body runs before dir is destroyed, so the sink is detached before its folder is
    // removed.
    ~AppLogSinkTest() override {
        log::SetSink({});
        qInstallMessageHandler(nullptr);
    }
    [[nodiscard]] QString LogFile(const QString& suffix = {}) const {
        return dir.filePath("logs/quorvane.log" + suffix);
    }
    QTemporaryDir dir;
};

TEST_F(AppLogSinkTest, LinesReachTheFileAtOnceWithTheirLevelAndQtMessagesToo) {
    InstallAppLogSink(dir.filePath("logs"));
    log::Info("Starting");
    log::Error("Broken");
    qWarning("from Qt");
    qInfo("also from Qt");

    // Read while the sink still holds the file open: every line must already be there.
    const QStringList lines = LinesOf(LogFile());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("[info] Starting"));
    EXPECT_TRUE(lines[1].endsWith("[error] Broken"));
    EXPECT_TRUE(lines[2].endsWith("[warning] Qt: from Qt"));
    EXPECT_TRUE(lines[3].endsWith("[info] Qt: also from Qt"));
    // "YYYY-MM-DD HH:MM:SS.mmm [" in front.
    EXPECT_EQ(lines[0].indexOf(" ["), 23);
}

TEST_F(AppLogSinkTest, RotatesPastTheSizeKeepingTheNewestLinesInOrder) {
    constexpr int kMaxBytes = 300;
    InstallAppLogSink(dir.filePath("logs"), kMaxBytes, 2);
    for (int i = 0; i < 100; ++i) {
        log::Info("line " + std::to_string(i));
    }

    EXPECT_FALSE(QFileInfo::exists(LogFile(".3")));
    QStringList all;
    // The oldest kept file comes first, so the joined list is in the order of logging.
    for (const QString suffix : {".2", ".1", ""}) {
        ASSERT_TRUE(QFileInfo::exists(LogFile(suffix))) << suffix.toStdString();
        EXPECT_LE(QFileInfo(LogFile(suffix)).size(), kMaxBytes);
        all += LinesOf(LogFile(suffix));
    }
    ASSERT_FALSE(all.isEmpty());
    ASSERT_TRUE(all.back().endsWith("line 99"));
    // The kept files hold an unbroken run of the last lines.
    const int first = 100 - static_cast<int>(all.size());
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(all[i].endsWith("line " + QString::number(first + i))) << i;
    }
}

TEST_F(AppLogSinkTest, AnExistingLogIsAppendedToAndCountsTowardsRotation) {
    const QString folder = dir.filePath("logs");
    InstallAppLogSink(folder, 200, 1);
    // With 31 characters of time and level in front and a newline, this line takes 182 bytes: one
    // fits in 200, two do not.
    log::Info(std::string(150, 'a'));
    InstallAppLogSink(folder, 200, 1);  // as on the next start of the app
    log::Info(std::string(150, 'b'));

    EXPECT_EQ(LinesOf(LogFile(".1")).size(), 1);
    EXPECT_TRUE(LinesOf(LogFile(".1")).front().endsWith(QString(150, 'a')));
    EXPECT_TRUE(LinesOf(LogFile()).front().endsWith(QString(150, 'b')));
}

TEST_F(AppLogSinkTest, AnUnopenableFileLeavesStderrAndAWarning) {
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ::testing::internal::CaptureStderr();
    // Capturing starts before the install so that a warning raised during it is caught too.
    InstallAppLogSink(dir.filePath("blocker"));  // a file where the folder should be
    log::Info("still logged");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[warning] Could not open the log file"), std::string::npos) << err;
    EXPECT_NE(err.find("[info] still logged"), std::string::npos) << err;
}

}  // namespace
}  // namespace quorvane
