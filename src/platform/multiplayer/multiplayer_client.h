#pragma once
// The client of the room server: the lobby connection that makes the client "connected and
// ready", and at most one room at a time, created, joined by name or joined at random.
//
// Requests return whether they were sent; each outcome arrives later as exactly one signal,
// on the main thread (everything here lives and runs there). Nothing of a room's state is
// synchronised; the room only reports its player count and maximum. Error codes are the
// server's, or CLIENT_NETWORK_ERROR / CLIENT_INVALID_ANSWER for failures of the exchange.

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <variant>

#include "platform/multiplayer/disconnect_cause.h"
#include "platform/multiplayer/room_options.h"
#include "platform/multiplayer/seat_reservation.h"

namespace quorvane::multiplayer {

class RoomConnection;

class MultiplayerClient : public QObject {
    Q_OBJECT

  public:
    explicit MultiplayerClient(QUrl serverUrl, QObject* parent = nullptr);
    ~MultiplayerClient() override;

    [[nodiscard]] const QUrl& ServerUrl() const { return serverUrl_; }
    // Bounds every request and every wait for a room's confirmation.
    void SetTimeoutMs(int milliseconds) { timeoutMs_ = milliseconds; }

    [[nodiscard]] bool IsConnected() const { return state_ == State::CONNECTED; }
    // False when a connection is already under way or made.
    bool ConnectUsingSettings();
    // Leaves any room and the lobby; no signal follows.
    void Disconnect();

    void SetGameVersion(const QString& version) { gameVersion_ = version; }
    void SetNickName(const QString& nickName) { nickName_ = nickName; }
    [[nodiscard]] const QString& NickName() const { return nickName_; }

    // Each is refused (false) unless connected and neither in nor on the way into a room.
    // `expectedProperties` empty means any room; `expectedMaxPlayers` 0 means any size.
    bool JoinRandomRoom(const QVariantMap& expectedProperties, int expectedMaxPlayers);
    bool JoinRoom(const QString& roomName);
    // Refused too when the options ask for what the server does not offer, or lack "c".
    bool CreateRoom(const QString& roomName, const RoomOptions& options);

    // Kept for the next room and sent to the current one.
    void SetLocalPlayerProperties(const QVariantMap& properties);
    [[nodiscard]] const QVariantMap& LocalPlayerProperties() const { return playerProperties_; }

    // `becomeInactive`: the server keeps the seat for the player's time to live. False when
    // there is no room to leave.
    bool LeaveRoom(bool becomeInactive);

    [[nodiscard]] bool InRoom() const { return roomState_ == RoomState::IN_ROOM; }
    [[nodiscard]] const QString& RoomName() const { return roomName_; }
    [[nodiscard]] int PlayerCount() const { return playerCount_; }
    [[nodiscard]] int MaxPlayers() const { return maxPlayers_; }

  signals:
    void ConnectedAndReady();
    void Disconnected(quorvane::multiplayer::DisconnectCause cause);
    void CreatedRoom();
    void CreateRoomFailed(qint64 code, const QString& message);
    void JoinedRoom();
    void JoinRoomFailed(qint64 code, const QString& message);
    void JoinRandomFailed(qint64 code, const QString& message);
    void LeftRoom();
    void PlayersChanged(int count, int maxPlayers);

  private:
    enum class State { DISCONNECTED, CONNECTING, CONNECTED };
    enum class RoomState { NONE, REQUESTED, IN_ROOM };
    enum class RoomRequest { CREATE, JOIN, JOIN_RANDOM };
    using Answer = std::variant<SeatReservation, MatchmakeError>;

    void PostMatchmake(const QString& method, const QString& target, const QJsonObject& options,
                       std::function<void(const Answer&)> onAnswer);
    void OnLobbyAnswer(const Answer& answer);
    void OnLobbyClosed(int closeCode);
    void LoseConnection(DisconnectCause cause);

    bool BeginRoomRequest(RoomRequest request, const QString& roomName, const QString& method,
                          const QString& target, QJsonObject options);
    void OnRoomAnswer(const Answer& answer);
    void OnRoomMessage(const QString& type, const QVariant& payload);
    void OnRoomClosed();
    void FailRoomRequest(std::int64_t code, const QString& message);
    void ForgetRoom();
    void RetireRoom(bool forGood);
    [[nodiscard]] QJsonObject IdentityOptions() const;

    QUrl serverUrl_;
    int timeoutMs_ = 10000;
    QNetworkAccessManager network_;
    State state_ = State::DISCONNECTED;
    QPointer<RoomConnection> lobby_;
    QPointer<RoomConnection> room_;
    // Answers to requests of an earlier connection or room are dropped.
    std::uint64_t lobbyGeneration_ = 0;
    std::uint64_t roomGeneration_ = 0;

    QString gameVersion_;
    QString nickName_;
    QVariantMap playerProperties_;

    RoomState roomState_ = RoomState::NONE;
    RoomRequest roomRequest_ = RoomRequest::JOIN;
    QString roomName_;
    int playerCount_ = 0;
    int maxPlayers_ = 0;
};

}  // namespace quorvane::multiplayer
