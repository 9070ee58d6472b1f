// Kills a child that writes both databases with SIGKILL at random moments and checks that
// each time both open cleanly, hold everything the child had committed, and save at once.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <thread>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"

namespace quorvane {
namespace {

// Zero means that the child was killed before it reported anything.
struct Reported {
    int saved = 0;
    long long flushed = 0;
};

// Later lines overwrite earlier ones, so the last report wins. A line cut off by the kill can only
// give a smaller number, which still holds as a lower bound.
Reported LastReported(const QByteArray& output) {
    Reported last;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved ")) {
            last.saved = line.mid(6).toInt();
        } else if (line.startsWith("flushed ")) {
            last.flushed = line.mid(8).toLongLong();
        }
    }
    return last;
}

TEST(KillTest, BothDatabasesSurviveAHundredKillsAtRandomMoments) {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath("settings.sqlite");
    std::mt19937 random(std::random_device{}());
    // Up to 30 milliseconds, so the kills spread over different points of the child's work.
    std::uniform_int_distribution<int> delayUs(0, 30000);
    long long committedEvents = 0;
    int lastSaved = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        child.start(QStringLiteral(QUORVANE_KILL_CHILD), {dir.path()});
        ASSERT_TRUE(child.waitForStarted());
        // Half the kills land while the child opens its databases, half in the loop.
        if (kill % 2 == 1) {
            // The child's first output comes after it has opened both databases.
            ASSERT_TRUE(child.waitForReadyRead(10000));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        const Reported reported = LastReported(child.readAllStandardOutput());
        // Added up because each child counts its events from zero, whereas the saved counter goes
        // on from the stored value.
        committedEvents += reported.flushed;

        // Must exist before the databases are opened, to catch anything logged while they recover.
        log::CaptureSink capture;
        QElapsedTimer opening;
        opening.start();
        SqliteSettingsStore settings(settingsPath);
        const int counter = settings.GetInt("kill_counter", 0);
        // May be higher than reported, since a kill can fall between the commit and its report,
        // but never lower.
        EXPECT_GE(counter, std::max(lastSaved, reported.saved));
        lastSaved = counter;
        if (counter > 0) {
            // One transaction: the blob always belongs to the counter beside it.
            EXPECT_EQ(settings.GetString("kill_blob", ""),
                      QString(2000, QChar('a' + counter % 26)));
        }
        // A separate store for the analytics service, which keeps its settings out of the database
        // being checked.
        MemorySettingsStore scratch;
        MainThreadQueue queue;
        SqliteAnalyticsService::Options options;
        options.databasePath = dir.filePath("analytics.sqlite");
        options.dashboardPath = dir.filePath("dashboard.html");
        const SqliteAnalyticsService service(options, scratch, queue);
        EXPECT_TRUE(service.IsAvailable());
        EXPECT_TRUE(settings.Save());
        EXPECT_LT(opening.elapsed(), 1000);
        // The message is evaluated only on failure, when there is a first line to show.
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
        EXPECT_GE(const_cast<SqliteAnalyticsService&>(service).ReadDashboardData(0).totalEvents,
                  committedEvents);
    }
    // Guards against an empty success in which every child died before its first commit.
    EXPECT_GT(lastSaved, 0);
    EXPECT_GT(committedEvents, 0);
}

}  // namespace
}  // namespace quorvane
