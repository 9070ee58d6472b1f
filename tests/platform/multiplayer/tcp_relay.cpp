/*
 * Accepts loopback connections and copies their bytes to and from a target port, one Pair of
 * sockets for each connection. OnNewConnection() wires the signals, and ConnectOnward() opens the
 * server side at once or, while holding, when Release() is called. Client bytes that come earlier
 * wait in toServer. The signal handlers keep a raw pointer to their Pair, so Close(), Cut() and
 * the destructor disconnect them before the sockets go.
 */
#include "tcp_relay.h"

#include <algorithm>
#include <utility>

namespace quorvane::testing {
namespace {

// Cut() cannot find a marker that lies beyond these first bytes of a connection.
constexpr qsizetype OPENING_BYTES = 2048;

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
    connect(&listener_, &QTcpServer::newConnection, this, &TcpRelay::OnNewConnection);
    Listen();
}

TcpRelay::~TcpRelay() {
    listener_.close();
    for (auto& pair : pairs_) {
        // A socket destroyed while connected can still emit disconnected(), which would call
        // Close() on a relay that is being taken down.
        pair->client->disconnect(this);
        pair->server->disconnect(this);
    }
}

bool TcpRelay::Listen() {
    if (listener_.isListening()) {
        return true;
    }
    // port_ is 0 the first time, so the system chooses; later calls reuse the port that was given.
    if (!listener_.listen(QHostAddress::LocalHost, port_)) {
        return false;
    }
    port_ = listener_.serverPort();
    return true;
}

void TcpRelay::Refuse() {
    listener_.close();
}

QUrl TcpRelay::Url() const {
    return QUrl(QString("ws://127.0.0.1:%1").arg(port_));
}

void TcpRelay::OnNewConnection() {
    while (QTcpSocket* incoming = listener_.nextPendingConnection()) {
        auto pair = std::make_unique<Pair>();
        Pair* raw = pair.get();
        // The listener is the socket's parent and would delete it too; the Pair must be the only
        // owner.
        incoming->setParent(nullptr);
        raw->client.reset(incoming);
        raw->server = std::make_unique<QTcpSocket>();
        raw->client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        raw->server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(raw->client.get(), &QTcpSocket::readyRead, this, [raw] {
            const QByteArray bytes = raw->client->readAll();
            if (raw->opening.size() < OPENING_BYTES) {
                raw->opening.append(bytes.left(OPENING_BYTES - raw->opening.size()));
            }
            if (raw->server->state() == QAbstractSocket::ConnectedState) {
                raw->server->write(bytes);
            } else {
                raw->toServer.append(bytes);
            }
        });
        connect(raw->server.get(), &QTcpSocket::connected, this,
                [raw] { raw->server->write(std::exchange(raw->toServer, {})); });
        connect(raw->server.get(), &QTcpSocket::readyRead, this,
                [raw] { raw->client->write(raw->server->readAll()); });
        for (QTcpSocket* end : {raw->client.get(), raw->server.get()}) {
            connect(end, &QTcpSocket::disconnected, this, [this, raw] { Close(raw); });
            connect(end, &QTcpSocket::errorOccurred, this, [this, raw] { Close(raw); });
        }
        pairs_.push_back(std::move(pair));
        if (!holding_) {
            ConnectOnward(raw);
        }
    }
}

void TcpRelay::ConnectOnward(Pair* pair) {
    if (pair->server->state() == QAbstractSocket::UnconnectedState) {
        pair->server->connectToHost(QHostAddress::LocalHost, quint16(targetPort_));
    }
}

void TcpRelay::Release() {
    holding_ = false;
    for (auto& pair : pairs_) {
        ConnectOnward(pair.get());
    }
}

void TcpRelay::Close(Pair* pair) {
    // Half-closed ends are closed both ways: enough for HTTP and WebSocket.
    const auto it = std::find_if(pairs_.begin(), pairs_.end(),
                                 [pair](const auto& p) { return p.get() == pair; });
    if (it == pairs_.end()) {
        return;
    }
    // Taken out of the list first, so that a nested call for the same pair finds nothing to do.
    std::unique_ptr<Pair> owned = std::move(*it);
    pairs_.erase(it);
    owned->client->disconnect(this);
    owned->server->disconnect(this);
    owned->client->flush();
    owned->server->flush();
    owned->client->disconnectFromHost();
    owned->server->disconnectFromHost();
    // Close() runs inside a signal of one of these sockets, so they may only be deleted once
    // control is back in the event loop.
    owned->client.release()->deleteLater();
    owned->server.release()->deleteLater();
}

int TcpRelay::Cut(const QByteArray& marker) {
    int cut = 0;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (!marker.isEmpty() && !(*it)->opening.contains(marker)) {
            ++it;
            continue;
        }
        (*it)->client->disconnect(this);
        (*it)->server->disconnect(this);
        (*it)->client->abort();
        (*it)->server->abort();
        // Erasing deletes both sockets and yields the next pair, so only the skipping branch
        // advances the iterator.
        it = pairs_.erase(it);
        ++cut;
    }
    return cut;
}

}  // namespace quorvane::testing
