/*
 * Formats each log message as one line and sends it to stderr and a rotating file. Qt's messages
 * take the same way: HandleQtMessage maps their type to a level and passes them to the log, which
 * calls the installed sink.
 */
#include "platform/app_log_sink.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/rotating_log_file.h"

namespace quorvane {
namespace {

// Plain C time formatting: the sink runs under the log's lock, and a Qt call that warned
// from here would come back into the log and deadlock.
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // localtime_r fills a local struct instead of the static buffer that localtime shares between
    // threads.
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char withMillis[40];
    // The length limits how much of the text is read, so a strftime result of 0 prints no date.
    // Milliseconds are padded: 7 becomes ".007".
    std::snprintf(withMillis, sizeof withMillis, "%.*s.%03d", static_cast<int>(length), text,
                  static_cast<int>(millis));
    return withMillis;
}

std::string FormatLine(log::Level level, std::string_view message) {
    std::string line = Timestamp();
    line += " [";
    line += log::LevelName(level);
    line += "] ";
    line += message;
    return line;
}

log::Level LevelFor(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
        case QtInfoMsg:
            return log::Level::Info;
        case QtWarningMsg:
            return log::Level::Warning;
        case QtCriticalMsg:
        // Qt aborts after the handler returns from a fatal message, so that line is the last one
        // logged through here.
        case QtFatalMsg:
            return log::Level::Error;
    }
    // Reached only for a value outside the enumerators; it is treated as the most severe.
    return log::Level::Error;
}

void HandleQtMessage(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
    log::Write(LevelFor(type), "Qt: " + message.toStdString());
}

}  // namespace

void InstallAppLogSink(const QString& folder, std::int64_t maxFileBytes, int keptFiles) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("quorvane.log");
    auto file = std::make_shared<RotatingLogFile>(QFile::encodeName(path).toStdString(),
                                                  maxFileBytes, keptFiles);
    const bool opened = file->IsOpen();
    // The captured shared pointer keeps the file alive as long as the sink.
    log::SetSink([file](log::Level level, std::string_view message) {
        const std::string line = FormatLine(level, message);
        std::fprintf(stderr, "%s\n", line.c_str());
        file->WriteLine(line);
    });
    // Set after the sink, so forwarded Qt messages find it in place. The warning below also comes
    // after it and thus reaches stderr.
    qInstallMessageHandler(&HandleQtMessage);
    if (!opened) {
        log::Warning("Could not open the log file \"" + path.toStdString() +
                     "\"; logging to stderr only");
    }
}

}  // namespace quorvane
