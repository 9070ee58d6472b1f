/*
 * Runs two independent connections, a lobby and a room, each opened by an HTTP matchmaking request
 * whose seat reservation then opens a socket. Results arrive as signals; the bool returned by a
 * request tells only whether it was begun. Each side has a generation counter that is raised when
 * its work is abandoned, so late answers are ignored. A room socket lost without consent is
 * reopened with the stored token until a deadline. A lobby lost during a game is remembered and
 * reported once the room is over. State is reset before a closing signal goes out, so handlers may
 * start anew.
 */
#include "platform/multiplayer/multiplayer_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

#include "platform/multiplayer/room_connection.h"
#include "platform/multiplayer/room_frame.h"

namespace quorvane::multiplayer {
namespace {

// Arrives both as a matchmaker's error code and as a socket's close code, so both functions below
// test for it.
constexpr std::int64_t SERVERS_FULL = 4202;
// WebSocket close codes the server uses when it ends a connection on purpose.
constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_GOING_AWAY = 1001;
constexpr int CLOSE_CONSENTED = 4000;
constexpr int CLOSE_SERVER_DISCONNECT = 4201;
// The matchmaker's answers to a reconnection: the room is gone; the token is not (or not yet)
// a seat waiting for us.
constexpr std::int64_t ROOM_GONE = 4212;
constexpr std::int64_t SEAT_NOT_WAITING = 4214;
// The server notices a broken connection only at its next missed ping, a few seconds after we
// do; until then it does not know the seat is waiting, so "not waiting" is believed only after
// this long.
constexpr qint64 SEAT_NOTICE_PATIENCE_MS = 15000;
constexpr int FIRST_RETRY_MS = 200;
constexpr int LONGEST_RETRY_MS = 2000;

DisconnectCause CauseOfRefusal(std::int64_t code) {
    if (code == SERVERS_FULL) {
        return DisconnectCause::MAX_CCU_REACHED;
    }
    if (code == CLIENT_INVALID_ANSWER) {
        return DisconnectCause::INVALID_SERVER_RESPONSE;
    }
    // Any other refusal, network errors included, counts as a failure to connect.
    return DisconnectCause::EXCEPTION_ON_CONNECT;
}

DisconnectCause CauseOfClose(int closeCode) {
    switch (closeCode) {
        case CLOSE_NORMAL:
        case CLOSE_GOING_AWAY:
        case CLOSE_CONSENTED:
        case CLOSE_SERVER_DISCONNECT:
            return DisconnectCause::DISCONNECT_BY_SERVER;
        // The constant is 64 bits wide, while the switch is on an int.
        case int(SERVERS_FULL):
            return DisconnectCause::MAX_CCU_REACHED;
        default:
            return DisconnectCause::CONNECTION_LOST;
    }
}

}  // namespace

MultiplayerClient::MultiplayerClient(QUrl serverUrl, QObject* parent)
    : QObject(parent), serverUrl_(std::move(serverUrl)) {
    reconnectTimer_.setSingleShot(true);
    connect(&reconnectTimer_, &QTimer::timeout, this, &MultiplayerClient::TryReconnect);
}

MultiplayerClient::~MultiplayerClient() {
    Disconnect();
}

void MultiplayerClient::PostMatchmake(const QString& method, const QString& target,
                                      const QJsonObject& options,
                                      std::function<void(const Answer&)> onAnswer) {
    QNetworkRequest request(MatchmakeUrl(serverUrl_, method, target));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(timeoutMs_);
    QNetworkReply* reply =
        network_.post(request, QJsonDocument(options).toJson(QJsonDocument::Compact));
    // With this client as the context object, the callback cannot run after the client is
    // destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, onAnswer = std::move(onAnswer)] {
        // The reply is emitting this signal, so it may not be deleted directly.
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        // An error reply that has a body is still parsed, since the matchmaker's own error code
        // may be in it; only an empty one is reported as a network error.
        if (reply->error() != QNetworkReply::NoError && body.isEmpty()) {
            onAnswer(MatchmakeError{CLIENT_NETWORK_ERROR, reply->errorString(),
                                    reply->error() == QNetworkReply::ConnectionRefusedError});
            return;
        }
        onAnswer(ParseMatchmakeAnswer(body));
    });
}

bool MultiplayerClient::ConnectUsingSettings() {
    if (state_ != State::DISCONNECTED) {
        return false;
    }
    state_ = State::CONNECTING;
    // If this request took number 5, a Disconnect() before the answer makes the counter 6, and the
    // answer carrying 5 is dropped.
    const std::uint64_t generation = ++lobbyGeneration_;
    PostMatchmake("joinOrCreate", "lobby", QJsonObject{}, [this, generation](const Answer& answer) {
        if (generation == lobbyGeneration_) {
            OnLobbyAnswer(answer);
        }
    });
    return true;
}

void MultiplayerClient::OnLobbyAnswer(const Answer& answer) {
    if (const auto* error = std::get_if<MatchmakeError>(&answer)) {
        LoseConnection(CauseOfRefusal(error->code));
        return;
    }
    const auto& seat = std::get<SeatReservation>(answer);
    // The state stays CONNECTING until the socket reports Joined; the reservation alone is not a
    // connection.
    lobby_ = new RoomConnection(RoomSocketUrl(serverUrl_, seat), timeoutMs_, this);
    connect(lobby_, &RoomConnection::Joined, this, [this] {
        state_ = State::CONNECTED;
        emit ConnectedAndReady();
    });
    connect(lobby_, &RoomConnection::Failed, this,
            [this](std::int64_t code, const QString&) { LoseConnection(CauseOfRefusal(code)); });
    connect(lobby_, &RoomConnection::Closed, this,
            [this](bool, int closeCode, const QString&) { OnLobbyClosed(closeCode); });
}

void MultiplayerClient::OnLobbyClosed(int closeCode) {
    LoseConnection(CauseOfClose(closeCode));
}

// Outside a room the loss is reported at once. A room request that Disconnect() abandons here gets
// no failure signal of its own; Disconnected stands for both.
void MultiplayerClient::LoseConnection(DisconnectCause cause) {
    if (!InRoom()) {
        Disconnect();
        emit Disconnected(cause);
        return;
    }
    // The game in the room goes on over its own socket.
    CloseLobby();
    // Kept for GiveUpRoom() or ReportLostLobbyLater() to report when the room ends.
    lostLobbyCause_ = cause;
}

// Drops room and lobby without emitting a signal from this client; callers that need to report the
// end do so afterwards, when the state is already DISCONNECTED.
void MultiplayerClient::Disconnect() {
    lostLobbyCause_.reset();
    if (roomState_ != RoomState::NONE) {
        RetireRoom(false);
    }
    CloseLobby();
}

void MultiplayerClient::CloseLobby() {
    // Raised even when there is no socket yet, which cancels a matchmaking request still under
    // way.
    ++lobbyGeneration_;
    if (lobby_) {
        // Signals are cut before retiring, or the socket's closing could come back here as a lost
        // connection.
        lobby_->disconnect(this);
        lobby_->Retire(true);
        lobby_ = nullptr;
    }
    state_ = State::DISCONNECTED;
}

// Leaves the room's name, token and state alone, which lets a reconnection go on after its socket
// is closed. The socket may be the sender of the signal being handled, so it is retired rather
// than deleted here.
void MultiplayerClient::CloseRoomSocket(bool forGood) {
    if (room_) {
        room_->disconnect(this);
        room_->Retire(forGood);
        room_ = nullptr;
    }
}

QJsonObject MultiplayerClient::IdentityOptions() const {
    return QJsonObject{{"version", gameVersion_}, {"nick", nickName_}};
}

bool MultiplayerClient::JoinRandomRoom(const QVariantMap& expectedProperties,
                                       int expectedMaxPlayers) {
    // Zero means no demand. The number is not sent to the server, so only the size its rooms have
    // can be accepted.
    if (expectedMaxPlayers != 0 && expectedMaxPlayers != RoomOptions::SERVER_MAX_PLAYERS) {
        return false;
    }
    QJsonObject options = IdentityOptions();
    for (auto it = expectedProperties.begin(); it != expectedProperties.end(); ++it) {
        // Inserted after the identity, so a property named "version" or "nick" would replace it.
        options.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return BeginRoomRequest(RoomRequest::JOIN_RANDOM, QString(), "join", "quorvane", options);
}

bool MultiplayerClient::JoinRoom(const QString& roomName) {
    return BeginRoomRequest(RoomRequest::JOIN, roomName, "joinById", roomName, IdentityOptions());
}

bool MultiplayerClient::CreateRoom(const QString& roomName, const RoomOptions& options) {
    const QVariant color = options.customRoomProperties.value("c");
    // A missing "c" gives an invalid variant and is refused, as is the text "true": only a real
    // bool passes. Other custom properties are not sent.
    if (!options.FitsServer() || color.typeId() != QMetaType::Bool) {
        return false;
    }
    QJsonObject body = IdentityOptions();
    body.insert("name", roomName);
    body.insert("private", !options.isVisible);
    body.insert("c", color.toBool());
    if (options.clock) {
        body.insert("clock", QJsonObject{{"minutes", options.clock->minutes},
                                         {"increment", options.clock->incrementSeconds}});
    }
    return BeginRoomRequest(RoomRequest::CREATE, roomName, "create", "quorvane", body);
}

bool MultiplayerClient::BeginRoomRequest(RoomRequest request, const QString& roomName,
                                         const QString& method, const QString& target,
                                         QJsonObject options) {
    // One room or room request at a time, and only with the lobby joined. A false return means
    // nothing was sent and no signal will follow.
    if (!IsConnected() || roomState_ != RoomState::NONE) {
        return false;
    }
    roomState_ = RoomState::REQUESTED;
    roomRequest_ = request;
    roomName_ = roomName;
    const std::uint64_t generation = ++roomGeneration_;
    PostMatchmake(method, target, options, [this, generation](const Answer& answer) {
        if (generation == roomGeneration_) {
            OnRoomAnswer(answer);
        }
    });
    return true;
}

// Takes the string ReconnectionToken() produced and, unlike the other room requests, needs no
// lobby connection.
bool MultiplayerClient::RejoinRoom(const QString& reconnectionToken) {
    const auto parts = SplitReconnectionToken(reconnectionToken);
    if (!parts || roomState_ != RoomState::NONE) {
        return false;
    }
    roomState_ = RoomState::REQUESTED;
    roomRequest_ = RoomRequest::REJOIN;
    roomName_ = parts->roomId;
    // Name and token must be set before PostReconnect(), which reads both.
    roomToken_ = parts->token;
    const std::uint64_t generation = ++roomGeneration_;
    PostReconnect([this, generation](const Answer& answer) {
        if (generation == roomGeneration_) {
            OnRoomAnswer(answer);
        }
    });
    return true;
}

void MultiplayerClient::PostReconnect(std::function<void(const Answer&)> onAnswer) {
    // Copied, so the answer is paired with the token that was sent even if the member changes
    // meanwhile.
    const QString token = roomToken_;
    PostMatchmake("reconnect", roomName_, QJsonObject{{"reconnectionToken", token}},
                  [token, onAnswer = std::move(onAnswer)](const Answer& answer) {
                      Answer seat = answer;
                      if (auto* reservation = std::get_if<SeatReservation>(&seat)) {
                          reservation->reconnectionToken = token;
                      }
                      onAnswer(seat);
                  });
}

void MultiplayerClient::OnRoomAnswer(const Answer& answer) {
    if (const auto* error = std::get_if<MatchmakeError>(&answer)) {
        FailRoomRequest(error->code, error->message);
        return;
    }
    OpenRoomSocket(std::get<SeatReservation>(answer));
}

void MultiplayerClient::OpenRoomSocket(const SeatReservation& seat) {
    // The server's id replaces the requested name, which is empty for a random join;
    // ReconnectionToken() is built from it.
    roomName_ = seat.roomId;
    room_ = new RoomConnection(RoomSocketUrl(serverUrl_, seat), timeoutMs_, this);
    connect(room_, &RoomConnection::Joined, this, &MultiplayerClient::OnRoomJoined);
    connect(room_, &RoomConnection::MessageReceived, this, &MultiplayerClient::OnRoomMessage);
    connect(room_, &RoomConnection::Failed, this, [this](std::int64_t code, const QString& text) {
        // The same socket signals serve first joins and reconnections, so the state decides
        // whether a failure is retried or reported.
        roomState_ == RoomState::RECONNECTING ? RetryReconnect() : FailRoomRequest(code, text);
    });
    connect(room_, &RoomConnection::Closed, this,
            [this](bool consented, int, const QString&) { OnRoomClosed(consented); });
}

// For create, join and random join this is not yet the end: the state stays REQUESTED until the
// first "players" message. Reconnections and rejoins are complete here.
void MultiplayerClient::OnRoomJoined() {
    roomToken_ = room_->ReconnectionToken();
    if (!playerProperties_.isEmpty() && roomState_ == RoomState::REQUESTED) {
        room_->Send(RoomMessageFrame("props", playerProperties_));
    }
    // Handlers run before the state is examined below; if one leaves the room, neither branch
    // applies.
    emit ReconnectionTokenChanged(ReconnectionToken());
    if (roomState_ == RoomState::RECONNECTING) {
        reconnectTimer_.stop();
        roomState_ = RoomState::IN_ROOM;
        emit RoomReconnected();
    } else if (roomState_ == RoomState::REQUESTED && roomRequest_ == RoomRequest::REJOIN) {
        // A seat held before: the room may say nothing of its players until they change.
        roomState_ = RoomState::IN_ROOM;
        emit JoinedRoom();
    }
}

void MultiplayerClient::OnRoomMessage(const QString& type, const QVariant& payload) {
    if (type != "players") {
        if (roomState_ == RoomState::REQUESTED) {
            // Held back so that listeners hear JoinedRoom before any message from the room.
            earlyMessages_.append({type, payload});
        } else {
            emit RoomMessage(type, payload);
        }
        return;
    }
    const QVariantMap players = payload.toMap();
    // A missing or unconvertible number drops the whole message, leaving the previous counts in
    // place.
    if (!players.value("count").canConvert<int>() || !players.value("max").canConvert<int>()) {
        return;
    }
    playerCount_ = players.value("count").toInt();
    maxPlayers_ = players.value("max").toInt();
    // The join counts once the room has told us who is in it.
    if (roomState_ == RoomState::REQUESTED) {
        roomState_ = RoomState::IN_ROOM;
        if (roomRequest_ == RoomRequest::CREATE) {
            emit CreatedRoom();
        }
        // A handler of CreatedRoom may have left, so the state is checked again before each
        // further signal. The full order is CreatedRoom, JoinedRoom, the early messages,
        // PlayersChanged.
        if (roomState_ == RoomState::IN_ROOM) {
            emit JoinedRoom();
        }
        // Handlers of JoinedRoom may have left the room already.
        const auto early = std::exchange(earlyMessages_, {});
        for (const auto& [earlyType, earlyPayload] : early) {
            if (roomState_ == RoomState::IN_ROOM) {
                emit RoomMessage(earlyType, earlyPayload);
            }
        }
    }
    if (roomState_ == RoomState::IN_ROOM) {
        emit PlayersChanged(playerCount_, maxPlayers_);
    }
}

void MultiplayerClient::OnRoomClosed(bool consented) {
    // Before the join, a close is a failed request; a consented close ends the room; any other
    // starts a reconnection or, during one, counts as a failed attempt.
    if (roomState_ == RoomState::REQUESTED) {
        FailRoomRequest(CLIENT_NETWORK_ERROR, "The room closed before the join");
    } else if (consented) {
        GiveUpRoom(false);
    } else if (roomState_ == RoomState::IN_ROOM) {
        BeginReconnecting();
    } else {
        RetryReconnect();
    }
}

void MultiplayerClient::BeginReconnecting() {
    roomState_ = RoomState::RECONNECTING;
    CloseRoomSocket(false);
    reconnectDeadline_.setRemainingTime(RoomOptions::SERVER_PLAYER_TTL_MS);
    sinceRoomLost_.start();
    reconnectAttempts_ = 0;
    // The first attempt runs from the event loop, after RoomConnectionLost has been delivered; a
    // handler that leaves the room stops the timer and so prevents it.
    reconnectTimer_.start(0);
    emit RoomConnectionLost();
}

void MultiplayerClient::TryReconnect() {
    ++reconnectAttempts_;
    const std::uint64_t generation = ++roomGeneration_;
    PostReconnect([this, generation](const Answer& answer) {
        if (generation == roomGeneration_) {
            OnReconnectAnswer(answer);
        }
    });
}

void MultiplayerClient::OnReconnectAnswer(const Answer& answer) {
    const auto* error = std::get_if<MatchmakeError>(&answer);
    if (!error) {
        OpenRoomSocket(std::get<SeatReservation>(answer));
        return;
    }
    // With the code for a seat not waiting, an answer 6 seconds after the loss is retried, while
    // one after 16 seconds ends the room.
    const bool mayYetWait =
        error->code == SEAT_NOT_WAITING && sinceRoomLost_.elapsed() < SEAT_NOTICE_PATIENCE_MS;
    // A refused connection means nothing is listening, so waiting out the deadline is pointless.
    // Timeouts and other network errors are retried, and the remaining answers are final.
    if (error->connectionRefused) {
        GiveUpRoom(true);
    } else if (error->code == CLIENT_NETWORK_ERROR || mayYetWait) {
        RetryReconnect();
    } else {
        GiveUpRoom(false);
    }
}

void MultiplayerClient::RetryReconnect() {
    CloseRoomSocket(false);
    // The attempt was already counted, so the delays run 400, 800, 1600 and then 2000 ms. Capping
    // the shift at 4 keeps the product small however many attempts are made.
    const int delay = std::min(LONGEST_RETRY_MS, FIRST_RETRY_MS << std::min(reconnectAttempts_, 4));
    // With 1500 ms left and a delay of 1600, the next attempt would come too late, so the room is
    // given up now.
    if (reconnectDeadline_.remainingTime() <= delay) {
        GiveUpRoom(false);
        return;
    }
    reconnectTimer_.start(delay);
}

void MultiplayerClient::GiveUpRoom(bool serverDown) {
    RetireRoom(false);
    // The room is already forgotten, so a handler may connect again at once; the check below then
    // finds the lobby under way and stays silent.
    emit LeftRoom();
    // A lobby connection that is there, or on its way, reports for itself.
    if (state_ != State::DISCONNECTED) {
        return;
    }
    if (lostLobbyCause_ || serverDown) {
        // An earlier lobby loss takes precedence over the refusal. The cause is copied first
        // because Disconnect() clears it.
        const DisconnectCause cause =
            lostLobbyCause_.value_or(DisconnectCause::EXCEPTION_ON_CONNECT);
        Disconnect();
        emit Disconnected(cause);
    }
}

void MultiplayerClient::FailRoomRequest(std::int64_t code, const QString& message) {
    const RoomRequest request = roomRequest_;
    // Done before the signal, so that its handler can begin another request.
    RetireRoom(false);
    switch (request) {
        case RoomRequest::CREATE:
            emit CreateRoomFailed(code, message);
            break;
        case RoomRequest::JOIN:
        case RoomRequest::REJOIN:
            emit JoinRoomFailed(code, message);
            break;
        case RoomRequest::JOIN_RANDOM:
            emit JoinRandomFailed(code, message);
            break;
    }
}

void MultiplayerClient::SetLocalPlayerProperties(const QVariantMap& properties) {
    playerProperties_ = properties;
    // Without a joined socket the properties are only stored; OnRoomJoined() sends them when a
    // requested join succeeds.
    if (room_ && room_->IsJoined()) {
        room_->Send(RoomMessageFrame("props", playerProperties_));
    }
}

// Also cancels a pending request or a reconnection. The caller knows it is leaving, so LeftRoom is
// not emitted.
bool MultiplayerClient::LeaveRoom(bool becomeInactive) {
    if (roomState_ == RoomState::NONE) {
        return false;
    }
    RetireRoom(!becomeInactive);
    ReportLostLobbyLater();
    return true;
}

void MultiplayerClient::ReportLostLobbyLater() {
    if (!lostLobbyCause_ || state_ != State::DISCONNECTED) {
        return;
    }
    // After the caller's own reaction to leaving.
    QTimer::singleShot(0, this, [this, cause = *lostLobbyCause_] {
        // Things may have changed since this was scheduled: the caller may have reconnected or
        // entered another room. Clearing the cause keeps a second scheduled report from repeating
        // it.
        if (lostLobbyCause_ == cause && state_ == State::DISCONNECTED && !InRoom()) {
            lostLobbyCause_.reset();
            emit Disconnected(cause);
        }
    });
}

QString MultiplayerClient::ReconnectionToken() const {
    // Room "ab" with token "xy" gives "ab:xy"; until both are known the result is empty.
    return roomToken_.isEmpty() || roomName_.isEmpty() ? QString() : roomName_ + ":" + roomToken_;
}

bool MultiplayerClient::SendRoomMessage(const QString& type, const QVariantMap& payload) {
    // Messages are refused, not queued, while a reconnection is under way.
    if (roomState_ != RoomState::IN_ROOM || !room_ || !room_->IsJoined()) {
        return false;
    }
    room_->Send(RoomMessageFrame(type, payload));
    return true;
}

void MultiplayerClient::RetireRoom(bool forGood) {
    // Together with stopping the timer and closing the socket, this silences every source that
    // could still act on the old room.
    ++roomGeneration_;
    reconnectTimer_.stop();
    CloseRoomSocket(forGood);
    ForgetRoom();
}

// The player properties are kept, since they apply to the next room as well.
void MultiplayerClient::ForgetRoom() {
    roomState_ = RoomState::NONE;
    roomName_.clear();
    roomToken_.clear();
    earlyMessages_.clear();
    playerCount_ = 0;
    maxPlayers_ = 0;
}

}  // namespace quorvane::multiplayer
