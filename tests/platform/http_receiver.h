/*
 * Listens on loopback and runs on signals, so the event loop of the thread that made it must be
 * running. Each connection's bytes are gathered until a whole request is there; then it is
 * recorded and answered from the script, and the connection is closed. A request counts against
 * the script only once it is complete.
 */
#pragma once
// A minimal HTTP receiver on a free loopback port, for upload tests: it records every request
// body and answers each with the next scripted reply (the last one repeats).

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <map>
#include <vector>

namespace quorvane {

class HttpReceiver {
  public:
    // Hang records the request but sends nothing and leaves the connection open, which lets a
    // client run into its timeout.
    enum class Reply { Ok, ServerError, Hang };

    explicit HttpReceiver(std::vector<Reply> script) : script_(std::move(script)) {
        // Port 0 lets the system pick a free port, which Url reads back, so parallel tests do not
        // collide.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    }

    [[nodiscard]] QUrl Url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
    }
    [[nodiscard]] const std::vector<QByteArray>& Bodies() const { return bodies_; }
    // Each entry is the whole request line, method and version included.
    [[nodiscard]] const std::vector<QByteArray>& Paths() const { return paths_; }
    // Starts the new script at its first reply; the requests already recorded stay.
    void SetScript(std::vector<Reply> script) {
        script_ = std::move(script);
        next_ = 0;
    }

  private:
    void Accept() {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { Read(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Read(QTcpSocket& socket) {
        QByteArray& buffer = buffers_[&socket];
        buffer += socket.readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is the blank line that ends the headers. A body that is not complete yet waits for
        // the next readyRead.
        if (buffer.size() < headerEnd + 4 + length) {
            return;
        }
        paths_.push_back(buffer.left(buffer.indexOf("\r\n")));
        bodies_.push_back(buffer.mid(headerEnd + 4, length));
        // Ends the life of the buffer reference above, so line and body must be copied out first.
        buffers_.erase(&socket);
        // With the script ServerError, Ok, three requests get 500, 200, 200. An empty script is
        // handled first because size() - 1 would wrap around.
        const Reply reply =
            script_.empty() ? Reply::Ok : script_[std::min(next_, script_.size() - 1)];
        ++next_;
        if (reply == Reply::Hang) {
            return;
        }
        socket.write(reply == Reply::Ok
                         ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"
                         : "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n");
        // Closes only after the reply has been written out.
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::vector<Reply> script_;
    std::size_t next_ = 0;
    std::map<QTcpSocket*, QByteArray> buffers_;
    std::vector<QByteArray> bodies_;
    std::vector<QByteArray> paths_;
};

}  // namespace quorvane
