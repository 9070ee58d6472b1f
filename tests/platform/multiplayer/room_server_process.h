#pragma once
// Test fixtures: a room server (node server/src/index.js) on a free loopback port, and a
// redis-server for the scale-out tests. Each starts in its constructor, waits until it
// listens, and stops (and is reaped) in its destructor, so nothing outlives the test.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "child_process.h"

namespace quorvane::testing {

class RoomServerProcess {
  public:
    struct Options {
        QString redisUrl;
        int maxConnections = 0;  // 0: the server's default
        int port = 0;            // 0: any free port
        // 0: the server's default (40 s, and a clock minute of 60000 ms).
        int seatGraceSeconds = 0;
        int minuteMs = 0;
    };

    RoomServerProcess() : RoomServerProcess(Options{}) {}
    explicit RoomServerProcess(const Options& options);
    ~RoomServerProcess();
    RoomServerProcess(const RoomServerProcess&) = delete;
    RoomServerProcess& operator=(const RoomServerProcess&) = delete;

    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] QUrl Url() const;
    // What the server wrote, for failure messages.
    [[nodiscard]] QString Output() const { return output_; }
    [[nodiscard]] qint64 Pid() const { return process_->Pid(); }

    // SIGTERM: the server closes its connections on purpose.
    void Stop();
    // SIGKILL: connections break without a word.
    void Kill();

  private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
    QString output_;
};

class RedisProcess {
  public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] QString Url() const;

  private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

// A loopback port that was free a moment ago, from outside the range the system hands out
// to binds of port 0.
[[nodiscard]] int FreeLoopbackPort();

// Runs the event loop until `done()` or `timeoutMs` has passed; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace quorvane::testing
