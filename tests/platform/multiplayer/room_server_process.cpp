/*
 * Runs a room server under node and a redis-server as child processes for tests, with construction
 * blocking until each one listens or has failed. The room server reports its port in its output,
 * so it may be left to pick one. Redis is given a port from FreeLoopbackPort() and counts as ready
 * once a TCP connection to it succeeds. Neither constructor throws on a failed start, so a test
 * has to ask IsRunning() first. WaitUntil() is for the time after that, when the test's own Qt
 * sockets and timers need a running event loop.
 */
#include "room_server_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>
#include <random>

namespace quorvane::testing {
namespace {

constexpr int START_TIMEOUT_MS = 30000;

}  // namespace

// Below the system's range for ports bound to 0 (32768 and up here): a port handed out for a
// later bind must not be the one the system gives meanwhile to somebody binding port 0, as
// another test running beside this one does all the time.
int FreeLoopbackPort() {
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> ports(20000, 32000);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = ports(random);
        // The probe closes at the end of each round, so the port is unbound again when the caller
        // gets it.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port))) {
            return port;
        }
    }
    return 0;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The tick only bounds how long one wait for events may block.
    QTimer tick;
    tick.start(10);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Asked once more, so a condition met just as the time ran out still counts.
    return done();
}

RoomServerProcess::RoomServerProcess(const Options& options)
    : process_(std::make_unique<ChildProcess>()) {
    QStringList arguments{QString(QUORVANE_SERVER_DIR) + "/src/index.js", "--port",
                          QString::number(options.port)};
    if (!options.redisUrl.isEmpty()) {
        arguments << "--redis" << options.redisUrl;
    }
    if (options.maxConnections > 0) {
        arguments << "--max-connections" << QString::number(options.maxConnections);
    }
    if (options.seatGraceSeconds > 0) {
        arguments << "--seat-grace-seconds" << QString::number(options.seatGraceSeconds);
    }
    if (options.minuteMs > 0) {
        arguments << "--minute-ms" << QString::number(options.minuteMs);
    }
    if (!process_->Start("node", arguments)) {
        output_ = "node could not be started";
        return;
    }
    static const QRegularExpression listening("listening on [^:\\s]+:(\\d+)");
    QDeadlineTimer deadline(START_TIMEOUT_MS);
    // If the child exits or the time runs out, port_ stays 0, which makes IsRunning() false.
    while (port_ == 0 && process_->IsRunning() && !deadline.hasExpired()) {
        output_ += QString::fromUtf8(process_->ReadOutput(100));
        if (const auto match = listening.match(output_); match.hasMatch()) {
            port_ = match.captured(1).toInt();
        }
    }
}

RoomServerProcess::~RoomServerProcess() = default;

bool RoomServerProcess::IsRunning() const {
    return port_ != 0 && process_->IsRunning();
}

QUrl RoomServerProcess::Url() const {
    return QUrl(QString("ws://127.0.0.1:%1").arg(port_));
}

void RoomServerProcess::Stop() {
    process_->Stop(false);
}

void RoomServerProcess::Kill() {
    process_->Stop(true);
}

RedisProcess::RedisProcess() : process_(std::make_unique<ChildProcess>()) {
    // A probed port can be taken again before redis binds it; try a few.
    for (int attempt = 0; attempt < 5 && !IsRunning(); ++attempt) {
        port_ = FreeLoopbackPort();
        if (!process_->Start("redis-server",
                             {"--port", QString::number(port_), "--bind", "127.0.0.1", "--save",
                              "", "--appendonly", "no", "--protected-mode", "yes"})) {
            // Another port would not help when the program itself cannot be started.
            break;
        }
        QDeadlineTimer deadline(5000);
        bool listening = false;
        // A redis that fails to bind exits, which ends this loop well before the 5 seconds are
        // over.
        while (!listening && process_->IsRunning() && !deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
            listening = probe.waitForConnected(100);
            if (!listening) {
                QThread::msleep(20);
            }
        }
        if (!listening) {
            // Makes IsRunning() false, which is what lets the outer loop try another port.
            process_->Stop(true);
        }
    }
}

RedisProcess::~RedisProcess() = default;

bool RedisProcess::IsRunning() const {
    return port_ != 0 && process_->IsRunning();
}

QString RedisProcess::Url() const {
    return QString("redis://127.0.0.1:%1").arg(port_);
}

}  // namespace quorvane::testing
