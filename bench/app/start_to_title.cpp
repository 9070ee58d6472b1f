// From process start to the title page drawn, on a later run (consent settled): starts the
// real program RUNS times (default 10) and times each from the start of the process to its
// line "Title page drawn"; prints every run, the median and the worst.
//
//   start_to_title QUORVANE_BINARY [RUNS]      (needs a display: run under xvfb-run)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/sqlite_settings_store.h"

namespace {

// One run; negative when the program did not report.
double TimeOneStart(const QString& binary, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    program.start(binary, {});
    double drawnAfter = -1;
    while (program.waitForReadyRead(10000)) {
        if (program.readAllStandardOutput().contains("Title page drawn")) {
            drawnAfter = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
    return drawnAfter;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_to_title QUORVANE_BINARY [RUNS]\n");
        return 2;
    }
    const QString binary = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QUORVANE_REGION", "DE");
    environment.insert("QUORVANE_REPORT_TITLE_DRAWN", "exit");

    // A first run makes the data folder; then consent is settled as after the dialog.
    (void)TimeOneStart(binary, environment);
    const QString settingsPath = home.filePath("data/Quorvane/Quorvane/settings.sqlite");
    {
        quorvane::SqliteSettingsStore settings(settingsPath);
        settings.SetInt("gdpr_done", 1);
        if (!settings.Save()) {
            std::fprintf(stderr, "cannot settle consent in %s\n", qPrintable(settingsPath));
            return 1;
        }
    }

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = TimeOneStart(binary, environment);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the program never reported the title page\n", run + 1);
            return 1;
        }
        std::printf("run %2d: %7.1f ms\n", run + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 == 1
                              ? times[times.size() / 2]
                              : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("start to title drawn over %d later runs: median %.1f ms, worst %.1f ms\n", runs,
                median, times.back());
    return 0;
}
