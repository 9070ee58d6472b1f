#pragma once
// One WebSocket to a room the matchmaker reserved a seat in. It acknowledges the server's join
// confirmation (the join only counts once acknowledged) and reports what the room says.
//
// Signals arrive on the thread that owns the object (the main thread). After Closed or
// Failed it sends nothing more. Dropping the object drops the socket.

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebSocket>
#include <cstdint>

namespace quorvane::multiplayer {

class RoomConnection : public QObject {
    Q_OBJECT

  public:
    // Opens the socket at once; `timeoutMs` bounds the wait for the join confirmation.
    RoomConnection(const QUrl& socketUrl, int timeoutMs, QObject* parent = nullptr);
    ~RoomConnection() override;

    [[nodiscard]] bool IsJoined() const { return joined_; }
    // The seat's reconnection token from the join confirmation (empty before the join).
    [[nodiscard]] const QString& ReconnectionToken() const { return reconnectionToken_; }

    void Send(const QByteArray& frame);
    // Ends the connection and deletes the object once the socket has closed (or after a
    // grace period); no signal follows. `forGood` asks the server to forget the seat; without
    // it the server keeps the seat for the player's time to live.
    void Retire(bool forGood);

  signals:
    void Joined();
    void MessageReceived(const QString& type, const QVariant& payload);
    // Before the join: the server's error, or the client's code for a failed socket.
    void Failed(std::int64_t code, const QString& message);
    // After the join. `consented` when we asked to leave; otherwise the WebSocket close code.
    void Closed(bool consented, int closeCode, const QString& reason);

  private:
    void OnBinaryMessage(const QByteArray& bytes);
    void OnDisconnected();
    void OnSocketError(QAbstractSocket::SocketError error);
    void Fail(std::int64_t code, const QString& message);
    void LeaveForGood();

    QWebSocket socket_;
    QTimer joinTimeout_;
    bool joined_ = false;
    bool finished_ = false;
    bool leaving_ = false;
    bool brokenAfterJoin_ = false;
    QString reconnectionToken_;
};

}  // namespace quorvane::multiplayer
