#pragma once
// The process-wide diagnostic log: three levels and one replaceable sink.
// Qt-free, so that the rules engine and the search can log. Safe to call from any thread;
// the sink runs under the log's lock, so a sink must not log itself.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::log {

enum class Level { Info, Warning, Error };

[[nodiscard]] std::string_view LevelName(Level level);

using Sink = std::function<void(Level, std::string_view)>;

// Replaces the sink and returns the previous one. An empty sink restores the default
// (stderr, one line per message, prefixed with the level).
Sink SetSink(Sink sink);

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) {
    Write(Level::Info, message);
}
inline void Warning(std::string_view message) {
    Write(Level::Warning, message);
}
inline void Error(std::string_view message) {
    Write(Level::Error, message);
}

// Call only inside a catch block: logs the exception being handled at error level as
// "<what> failed: <message>", or "<what> failed with an unknown exception". For code that must
// go on after a failing callback (a frame step, a queued action, a routine, a search thread).
void ErrorFromCurrentException(std::string_view what) noexcept;

struct Line {
    Level level;
    std::string text;
    bool operator==(const Line&) const = default;
};

// For tests: collects every line written while it lives, then puts the previous sink back.
class CaptureSink {
  public:
    CaptureSink();
    ~CaptureSink();
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    [[nodiscard]] std::vector<Line> Lines() const;
    [[nodiscard]] bool Contains(Level level, std::string_view text) const;
    [[nodiscard]] std::size_t Count(Level level) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Sink previous_;
};

}  // namespace quorvane::log
