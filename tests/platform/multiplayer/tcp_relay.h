#pragma once
// Test fixture: a loopback TCP relay in front of the room server, so a test can break
// connections the way a network does (both ends see the connection die, nobody says goodbye)
// and refuse new ones as a server that is down would. Runs on the test's event loop.

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <vector>

namespace quorvane::testing {

class TcpRelay : public QObject {
    Q_OBJECT

  public:
    explicit TcpRelay(int targetPort);
    ~TcpRelay() override;

    [[nodiscard]] bool IsListening() const { return listener_.isListening(); }
    [[nodiscard]] QUrl Url() const;

    // Aborts both ends of every relayed connection whose first bytes from the client (its
    // HTTP request line and headers) contain `marker`; all of them for an empty marker.
    // Returns how many were cut.
    int Cut(const QByteArray& marker = {});
    // Stops listening: new connections to the relay's port are refused. Listen() again on the
    // same port.
    void Refuse();
    bool Listen();
    // While holding, new connections are accepted but nothing passes until Release(): a
    // network that has gone quiet.
    void Hold() { holding_ = true; }
    void Release();

  private:
    struct Pair {
        std::unique_ptr<QTcpSocket> client;
        std::unique_ptr<QTcpSocket> server;
        QByteArray opening;
        QByteArray toServer;  // what came before the server side was connected
    };
    void OnNewConnection();
    void ConnectOnward(Pair* pair);
    void Close(Pair* pair);

    QTcpServer listener_;
    int targetPort_;
    quint16 port_ = 0;
    bool holding_ = false;
    std::vector<std::unique_ptr<Pair>> pairs_;
};

}  // namespace quorvane::testing
