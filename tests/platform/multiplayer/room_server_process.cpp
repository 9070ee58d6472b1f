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

namespace quorvane::testing {
namespace {

constexpr int START_TIMEOUT_MS = 30000;

void Reap(QProcess& process, bool kill) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    kill ? process.kill() : process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

int FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The tick only bounds how long one wait for events may block.
    QTimer tick;
    tick.start(10);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

RoomServerProcess::RoomServerProcess(const Options& options)
    : process_(std::make_unique<QProcess>()) {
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
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStandardPaths::findExecutable("node"), arguments);
    process_->waitForStarted(5000);
    static const QRegularExpression listening("listening on [^:\\s]+:(\\d+)");
    QDeadlineTimer deadline(START_TIMEOUT_MS);
    while (port_ == 0 && process_->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process_->waitForReadyRead(100);
        output_ += QString::fromUtf8(process_->readAll());
        if (const auto match = listening.match(output_); match.hasMatch()) {
            port_ = match.captured(1).toInt();
        }
    }
}

RoomServerProcess::~RoomServerProcess() {
    Reap(*process_, false);
}

bool RoomServerProcess::IsRunning() const {
    return port_ != 0 && process_->state() == QProcess::Running;
}

QUrl RoomServerProcess::Url() const {
    return QUrl(QString("ws://127.0.0.1:%1").arg(port_));
}

void RoomServerProcess::Stop() {
    Reap(*process_, false);
}

void RoomServerProcess::Kill() {
    Reap(*process_, true);
}

RedisProcess::RedisProcess() : process_(std::make_unique<QProcess>()) {
    // A probed port can be taken again before redis binds it; try a few.
    for (int attempt = 0; attempt < 5 && !IsRunning(); ++attempt) {
        port_ = FreeLoopbackPort();
        process_->start(QStandardPaths::findExecutable("redis-server"),
                        {"--port", QString::number(port_), "--bind", "127.0.0.1", "--save", "",
                         "--appendonly", "no", "--protected-mode", "yes"});
        process_->waitForStarted(5000);
        QDeadlineTimer deadline(5000);
        bool listening = false;
        while (!listening && process_->state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
            listening = probe.waitForConnected(100);
            if (!listening) {
                QThread::msleep(20);
            }
        }
        if (!listening) {
            Reap(*process_, true);
        }
    }
}

RedisProcess::~RedisProcess() {
    Reap(*process_, false);
}

bool RedisProcess::IsRunning() const {
    return port_ != 0 && process_->state() == QProcess::Running;
}

QString RedisProcess::Url() const {
    return QString("redis://127.0.0.1:%1").arg(port_);
}

}  // namespace quorvane::testing
