/*
 * Runs one room socket from opening to a single end signal. A server join frame is acknowledged
 * and sets joined_, after which Send passes frames out and room data is emitted. Before the join,
 * timeouts, socket errors and server errors end in Fail; afterwards OnDisconnected emits Closed.
 * finished_ guards both ends, so whichever comes first silences the other, and Retire sets it to
 * end without a signal.
 */
#include "platform/multiplayer/room_connection.h"

#include "platform/multiplayer/room_frame.h"
#include "platform/multiplayer/seat_reservation.h"

namespace quorvane::multiplayer {

RoomConnection::RoomConnection(const QUrl& socketUrl, int timeoutMs, QObject* parent)
    : QObject(parent) {
    // Caps an incoming message at 1 << 20 = 1048576 bytes.
    socket_.setMaxAllowedIncomingMessageSize(1 << 20);
    connect(&socket_, &QWebSocket::binaryMessageReceived, this, &RoomConnection::OnBinaryMessage);
    connect(&socket_, &QWebSocket::disconnected, this, &RoomConnection::OnDisconnected);
    connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &RoomConnection::OnSocketError);
    joinTimeout_.setSingleShot(true);
    connect(&joinTimeout_, &QTimer::timeout, this,
            [this] { Fail(CLIENT_NETWORK_ERROR, "The room did not confirm the join in time"); });
    // Started before the open, so the time spent connecting counts towards the limit too.
    joinTimeout_.start(timeoutMs);
    socket_.open(socketUrl);
}

RoomConnection::~RoomConnection() {
    finished_ = true;
    // Handlers are detached before the abort, which can emit disconnected while this object is
    // being destroyed.
    socket_.disconnect(this);
    socket_.abort();
}

void RoomConnection::Send(const QByteArray& frame) {
    if (joined_ && !finished_) {
        socket_.sendBinaryMessage(frame);
    }
}

void RoomConnection::LeaveForGood() {
    if (finished_ || leaving_) {
        return;
    }
    // Makes the close that follows count as consented, and keeps a second leave frame from being
    // sent.
    leaving_ = true;
    socket_.sendBinaryMessage(ControlFrame(FrameKind::LEAVE_ROOM));
}

void RoomConnection::Retire(bool forGood) {
    const bool open = socket_.state() == QAbstractSocket::ConnectedState;
    if (open && forGood && joined_) {
        LeaveForGood();
    } else if (open) {
        socket_.close(QWebSocketProtocol::CloseCodeNormal);
    }
    // Set after LeaveForGood, which does nothing once finished_ is true. From here the socket's
    // handlers return early.
    finished_ = true;
    joinTimeout_.stop();
    if (!open) {
        deleteLater();
        return;
    }
    connect(&socket_, &QWebSocket::disconnected, this, &QObject::deleteLater);
    constexpr int GRACE_MS = 3000;
    // Covers a server that never completes the close. If the socket closes first, deleting this
    // object also cancels the timer.
    QTimer::singleShot(GRACE_MS, this, &QObject::deleteLater);
}

void RoomConnection::OnBinaryMessage(const QByteArray& bytes) {
    if (finished_) {
        return;
    }
    const RoomFrame frame = ParseRoomFrame(bytes);
    switch (frame.kind) {
        case FrameKind::JOIN_ROOM:
            if (!joined_) {
                joinTimeout_.stop();
                reconnectionToken_ = frame.reconnectionToken;
                // The acknowledgement goes out before joined_ opens Send and before Joined runs
                // its listeners, so no room message can precede it.
                socket_.sendBinaryMessage(ControlFrame(FrameKind::JOIN_ROOM));
                joined_ = true;
                emit Joined();
            }
            break;
        case FrameKind::ERROR:
            if (!joined_) {
                Fail(frame.errorCode, frame.errorMessage);
            }
            break;
        case FrameKind::ROOM_DATA:
            if (joined_) {
                emit MessageReceived(frame.messageType, frame.payload);
            }
            break;
        case FrameKind::LEAVE_ROOM:
            // Answers the server's own request to leave; leaving_ stops a repeated request from
            // being answered twice.
            LeaveForGood();
            break;
        case FrameKind::INVALID:
        case FrameKind::OTHER:
            break;  // nothing of ours: room state is not synchronised
    }
}

void RoomConnection::OnDisconnected() {
    if (finished_) {
        return;
    }
    if (!joined_) {
        const QString reason = socket_.closeReason();
        Fail(CLIENT_NETWORK_ERROR,
             reason.isEmpty() ? QString("The room's connection closed before the join") : reason);
        return;
    }
    finished_ = true;
    // Without a close frame the socket still reports a normal close; the error tells.
    constexpr int CLOSE_ABNORMAL = 1006;
    const int code = brokenAfterJoin_ ? CLOSE_ABNORMAL : int(socket_.closeCode());
    // A close we asked for stays consented even if the link broke: leaving_ with an error gives
    // Closed(true, 1006).
    emit Closed(leaving_ || code == 4000, code, socket_.closeReason());
}

void RoomConnection::OnSocketError(QAbstractSocket::SocketError) {
    brokenAfterJoin_ = joined_;
    if (!joined_) {
        Fail(CLIENT_NETWORK_ERROR, socket_.errorString());
    }
}

void RoomConnection::Fail(std::int64_t code, const QString& message) {
    if (finished_) {
        return;
    }
    // Set before the abort, whose disconnected signal would otherwise re-enter through
    // OnDisconnected and report a second failure.
    finished_ = true;
    joinTimeout_.stop();
    socket_.abort();
    emit Failed(code, message);
}

}  // namespace quorvane::multiplayer
