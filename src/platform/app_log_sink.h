#pragma once
// Sends the process log (quorvane::log, and Qt's own messages at the matching level) to
// stderr and to "quorvane.log" in `folder`. The file is written and flushed line by line, so
// a killed process loses nothing written before; past `maxFileBytes` it is rotated to
// "quorvane.log.1" (older ones move up) and at most `keptFiles` old files are kept. When the
// file cannot be opened the log goes on to stderr alone, with a warning. Installing again
// replaces the previous sink.

#include <QString>
#include <cstdint>

namespace quorvane {

inline constexpr std::int64_t kDefaultLogFileBytes = 1024 * 1024;
inline constexpr int kDefaultKeptLogFiles = 3;

void InstallAppLogSink(const QString& folder, std::int64_t maxFileBytes = kDefaultLogFileBytes,
                       int keptFiles = kDefaultKeptLogFiles);

}  // namespace quorvane
