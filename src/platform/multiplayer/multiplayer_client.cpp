#include "platform/multiplayer/multiplayer_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/multiplayer/room_connection.h"
#include "platform/multiplayer/room_frame.h"

namespace quorvane::multiplayer {
namespace {

constexpr std::int64_t SERVERS_FULL = 4202;
// WebSocket close codes the server uses when it ends a connection on purpose.
constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_GOING_AWAY = 1001;
constexpr int CLOSE_CONSENTED = 4000;
constexpr int CLOSE_SERVER_DISCONNECT = 4201;

DisconnectCause CauseOfRefusal(std::int64_t code) {
    if (code == SERVERS_FULL) {
        return DisconnectCause::MAX_CCU_REACHED;
    }
    if (code == CLIENT_INVALID_ANSWER) {
        return DisconnectCause::INVALID_SERVER_RESPONSE;
    }
    return DisconnectCause::EXCEPTION_ON_CONNECT;
}

DisconnectCause CauseOfClose(int closeCode) {
    switch (closeCode) {
        case CLOSE_NORMAL:
        case CLOSE_GOING_AWAY:
        case CLOSE_CONSENTED:
        case CLOSE_SERVER_DISCONNECT:
            return DisconnectCause::DISCONNECT_BY_SERVER;
        case int(SERVERS_FULL):
            return DisconnectCause::MAX_CCU_REACHED;
        default:
            return DisconnectCause::CONNECTION_LOST;
    }
}

}  // namespace

MultiplayerClient::MultiplayerClient(QUrl serverUrl, QObject* parent)
    : QObject(parent), serverUrl_(std::move(serverUrl)) {}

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
    connect(reply, &QNetworkReply::finished, this, [reply, onAnswer = std::move(onAnswer)] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError && body.isEmpty()) {
            onAnswer(MatchmakeError{CLIENT_NETWORK_ERROR, reply->errorString()});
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

void MultiplayerClient::LoseConnection(DisconnectCause cause) {
    Disconnect();
    emit Disconnected(cause);
}

void MultiplayerClient::Disconnect() {
    ++lobbyGeneration_;
    if (roomState_ != RoomState::NONE) {
        RetireRoom(false);
    }
    if (lobby_) {
        lobby_->disconnect(this);
        lobby_->Retire(true);
        lobby_ = nullptr;
    }
    state_ = State::DISCONNECTED;
}

QJsonObject MultiplayerClient::IdentityOptions() const {
    return QJsonObject{{"version", gameVersion_}, {"nick", nickName_}};
}

bool MultiplayerClient::JoinRandomRoom(const QVariantMap& expectedProperties,
                                       int expectedMaxPlayers) {
    if (expectedMaxPlayers != 0 && expectedMaxPlayers != RoomOptions::SERVER_MAX_PLAYERS) {
        return false;
    }
    QJsonObject options = IdentityOptions();
    for (auto it = expectedProperties.begin(); it != expectedProperties.end(); ++it) {
        options.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return BeginRoomRequest(RoomRequest::JOIN_RANDOM, QString(), "join", "quorvane", options);
}

bool MultiplayerClient::JoinRoom(const QString& roomName) {
    return BeginRoomRequest(RoomRequest::JOIN, roomName, "joinById", roomName, IdentityOptions());
}

bool MultiplayerClient::CreateRoom(const QString& roomName, const RoomOptions& options) {
    const QVariant color = options.customRoomProperties.value("c");
    if (!options.FitsServer() || color.typeId() != QMetaType::Bool) {
        return false;
    }
    QJsonObject body = IdentityOptions();
    body.insert("name", roomName);
    body.insert("private", !options.isVisible);
    body.insert("c", color.toBool());
    return BeginRoomRequest(RoomRequest::CREATE, roomName, "create", "quorvane", body);
}

bool MultiplayerClient::BeginRoomRequest(RoomRequest request, const QString& roomName,
                                         const QString& method, const QString& target,
                                         QJsonObject options) {
    if (!IsConnected() || roomState_ != RoomState::NONE) {
        return false;
    }
    roomState_ = RoomState::REQUESTED;
    roomRequest_ = request;
    roomName_ = roomName;
    playerCount_ = 0;
    maxPlayers_ = 0;
    const std::uint64_t generation = ++roomGeneration_;
    PostMatchmake(method, target, options, [this, generation](const Answer& answer) {
        if (generation == roomGeneration_) {
            OnRoomAnswer(answer);
        }
    });
    return true;
}

void MultiplayerClient::OnRoomAnswer(const Answer& answer) {
    if (const auto* error = std::get_if<MatchmakeError>(&answer)) {
        FailRoomRequest(error->code, error->message);
        return;
    }
    const auto& seat = std::get<SeatReservation>(answer);
    roomName_ = seat.roomId;
    room_ = new RoomConnection(RoomSocketUrl(serverUrl_, seat), timeoutMs_, this);
    connect(room_, &RoomConnection::Joined, this, [this] {
        if (!playerProperties_.isEmpty()) {
            room_->Send(RoomMessageFrame("props", playerProperties_));
        }
    });
    connect(room_, &RoomConnection::MessageReceived, this, &MultiplayerClient::OnRoomMessage);
    connect(room_, &RoomConnection::Failed, this, &MultiplayerClient::FailRoomRequest);
    connect(room_, &RoomConnection::Closed, this, &MultiplayerClient::OnRoomClosed);
}

void MultiplayerClient::OnRoomMessage(const QString& type, const QVariant& payload) {
    const QVariantMap players = payload.toMap();
    if (type != "players" || !players.value("count").canConvert<int>() ||
        !players.value("max").canConvert<int>()) {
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
        if (roomState_ == RoomState::IN_ROOM) {
            emit JoinedRoom();
        }
    }
    if (roomState_ == RoomState::IN_ROOM) {
        emit PlayersChanged(playerCount_, maxPlayers_);
    }
}

void MultiplayerClient::OnRoomClosed() {
    const bool wasIn = roomState_ == RoomState::IN_ROOM;
    if (!wasIn) {
        FailRoomRequest(CLIENT_NETWORK_ERROR, "The room closed before the join");
        return;
    }
    RetireRoom(false);
    emit LeftRoom();
}

void MultiplayerClient::FailRoomRequest(std::int64_t code, const QString& message) {
    const RoomRequest request = roomRequest_;
    RetireRoom(false);
    switch (request) {
        case RoomRequest::CREATE:
            emit CreateRoomFailed(code, message);
            break;
        case RoomRequest::JOIN:
            emit JoinRoomFailed(code, message);
            break;
        case RoomRequest::JOIN_RANDOM:
            emit JoinRandomFailed(code, message);
            break;
    }
}

void MultiplayerClient::SetLocalPlayerProperties(const QVariantMap& properties) {
    playerProperties_ = properties;
    if (room_ && room_->IsJoined()) {
        room_->Send(RoomMessageFrame("props", playerProperties_));
    }
}

bool MultiplayerClient::LeaveRoom(bool becomeInactive) {
    if (roomState_ == RoomState::NONE) {
        return false;
    }
    RetireRoom(!becomeInactive);
    return true;
}

void MultiplayerClient::RetireRoom(bool forGood) {
    ++roomGeneration_;
    if (room_) {
        room_->disconnect(this);
        room_->Retire(forGood);
        room_ = nullptr;
    }
    ForgetRoom();
}

void MultiplayerClient::ForgetRoom() {
    roomState_ = RoomState::NONE;
    roomName_.clear();
    playerCount_ = 0;
    maxPlayers_ = 0;
}

}  // namespace quorvane::multiplayer
