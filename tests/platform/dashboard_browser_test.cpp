// The dashboard page rendered by a real browser (headless Chromium); the screenshot stays in
// the build folder for people to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"
#include "support/image_colours.h"

namespace quorvane {
namespace {

// Follows the whole path: events go into the database, the service supplies a link to the
// dashboard page, Chromium renders it to a PNG, and the picture is checked. Without Chromium the
// test is skipped and does not fail.
TEST(DashboardBrowserTest, ChromiumRendersTheDashboard) {
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) {
        GTEST_SKIP() << "chromium is not installed";
    }
    QTemporaryDir dir;
    MemorySettingsStore settings;
    MainThreadQueue queue;
    SqliteAnalyticsService::Options options;
    options.databasePath = dir.filePath("analytics.sqlite");
    options.dashboardPath = dir.filePath("analytics_dashboard.html");
    options.appVersion = "0.1.0";
    SqliteAnalyticsService service(options, settings, queue);
    const std::vector<std::pair<const char*, AnalyticsParameters>> events = {
        {"PageLaunched", {{"Origin", "Title"}, {"Destination", "Options"}}},
        {"GameStarted", {{"Color", 0}, {"Difficulty", 2}}},
        {"GameFinished", {{"Result", -1}, {"Moves", 0}}},
        {"AchievementUnlocked", {{"Achievement", "ach_any_50"}}},
        {"PageLaunched", {{"Origin", "Game"}, {"Destination", "Title"}}},
    };
    for (const auto& [name, parameters] : events) {
        ASSERT_EQ(service.SendCustomEvent(name, parameters), AnalyticsResult::Ok);
    }
    QString url;
    // The answer may arrive through the queue, so url is read only after Drain. The callback
    // writes to it by reference, so url must outlive that call.
    service.FetchDataDashboardUrl([&](const QString& link) { url = link; }, {});
    queue.Drain();
    ASSERT_FALSE(url.isEmpty());

    const QString screenshot = QStringLiteral(QUORVANE_SCREENSHOT_DIR "/analytics_dashboard.png");
    // A picture left by an earlier run would otherwise pass the checks even if the browser wrote
    // nothing.
    QFile::remove(screenshot);
    // A fresh profile keeps the run apart from the user's own browser and its settings.
    QTemporaryDir profile;
    QStringList arguments = {"--headless",
                             "--disable-gpu",
                             "--no-first-run",
                             "--disable-background-networking",
                             "--disable-component-update",
                             "--disable-sync",
                             "--user-data-dir=" + profile.path(),
                             "--window-size=900,1100",
                             "--screenshot=" + screenshot};
    if (::geteuid() == 0) {
        arguments.append("--no-sandbox");  // Chromium refuses to run as root otherwise
    }
    arguments.append(url);
    QProcess browser;
    browser.start(chromium, arguments);
    // False means a timeout or a browser that failed to start; both end the test here.
    ASSERT_TRUE(browser.waitForFinished(60000));
    const QImage image(screenshot);
    // A null image means the file is absent or unreadable, and the browser's own error output then
    // says why.
    ASSERT_FALSE(image.isNull()) << browser.readAllStandardError().toStdString();
    EXPECT_EQ(image.size(), QSize(900, 1100));
    // A blank page would have only a few colours, so more than 20 shows that real content was
    // drawn.
    EXPECT_GT(testing::DistinctColours(image), 20);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xf7, 0xf5, 0xf0));  // the page's own background
}

}  // namespace
}  // namespace quorvane
