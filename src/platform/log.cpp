/*
 * Sends each message to a single process-wide sink, with one mutex guarding both the replacing of
 * the sink and each call to it. The sink is never empty, because an empty replacement becomes the
 * stderr writer. CaptureSink builds on this by installing a sink that appends to its own list and
 * restoring the previous one when destroyed, so nested captures must end in reverse order.
 */
#include "platform/log.h"

#include <cstdio>
#include <exception>

namespace quorvane::log {
namespace {

void WriteToStderr(Level level, std::string_view message) {
    // A string_view need not end in a null character, so the lengths are passed as precisions,
    // which printf takes as int.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LevelName(level).size()),
                 LevelName(level).data(), static_cast<int>(message.size()), message.data());
}

struct State {
    std::mutex mutex;
    Sink sink = WriteToStderr;
};

State& GetState() {
    // Built on first use, so logging also works from the initializers of other static objects.
    static State state;
    return state;
}

}  // namespace

std::string_view LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

Sink SetSink(Sink sink) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

void Write(Level level, std::string_view message) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // The mutex is not recursive: a sink that logged would block here on its own lock.
    state.sink(level, message);
}

void ErrorFromCurrentException(std::string_view what) noexcept {
    try {
        try {
            // Rethrows the exception being handled to learn its type; with none in flight this
            // would end the program.
            throw;
        } catch (const std::exception& error) {
            Error(std::string(what) + " failed: " + error.what());
        } catch (...) {
            Error(std::string(what) + " failed with an unknown exception");
        }
    } catch (...) {
        // Out of memory while building the line: nothing more can be said.
    }
}

CaptureSink::CaptureSink() {
    previous_ = SetSink([this](Level level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

CaptureSink::~CaptureSink() {
    // Waits for the log's lock, so no Write() is still using this object once its members are
    // destroyed.
    SetSink(std::move(previous_));
}

std::vector<Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool CaptureSink::Contains(Level level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_) {
        // The whole text must match; a part of a line does not count.
        if (line.level == level && line.text == text) {
            return true;
        }
    }
    return false;
}

std::size_t CaptureSink::Count(Level level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Line& line : lines_) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace quorvane::log
