// The child of the kill test: records events, saves settings and finishes games in a loop
// until it is killed. After each commit it reports what is durable on stdout:
//     saved <counter>      the settings hold "kill_counter" = counter (and its blob)
//     flushed <events>     this run has committed this many events in all

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/main_thread_queue.h"
#include "platform/sqlite_settings_store.h"
#include "services/tracker.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kill_test_child FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    quorvane::SqliteSettingsStore settings(folder.filePath("settings.sqlite"));
    quorvane::MainThreadQueue queue;
    quorvane::SqliteAnalyticsService::Options options;
    options.databasePath = folder.filePath("analytics.sqlite");
    options.dashboardPath = folder.filePath("dashboard.html");
    options.appVersion = "kill";
    quorvane::SqliteAnalyticsService service(options, settings, queue);
    quorvane::Tracker tracker(service);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    long long events = 0;
    for (int counter = settings.GetInt("kill_counter", 0) + 1;; ++counter) {
        tracker.OnNewGame(counter % 2 == 0, quorvane::Difficulty::DIFFICULTY_HARD);
        tracker.OnGameFinished(1, counter);
        if (service.Flush() == quorvane::AnalyticsResult::Ok) {
            events += 2;
            std::printf("flushed %lld\n", events);
        }
        settings.SetInt("kill_counter", counter);
        settings.SetString("kill_blob", QString(2000, QChar('a' + counter % 26)));
        if (settings.Save()) {
            std::printf("saved %d\n", counter);
        }
        std::fflush(stdout);
    }
}
