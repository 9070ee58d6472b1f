#pragma once
// The client of the room server: the lobby connection that makes the client "connected and
// ready", and at most one room at a time, created, joined by name or joined at random.
//
// Requests return whether they were sent; each outcome arrives later as exactly one signal,
// on the main thread (everything here lives and runs there). Nothing of a room's state is
// synchronised; the room reports its player count and maximum, and every other room message
// is handed on as RoomMessage. Error codes are the server's, or CLIENT_NETWORK_ERROR /
// CLIENT_INVALID_ANSWER for failures of the exchange.
//
// A room whose socket breaks without our consent is kept: RoomConnectionLost, then the client
// reconnects to its seat by itself with a short back-off (RoomReconnected) until the seat's
// time to live is over. It gives up (LeftRoom) when the server says the seat or room is gone,
// when nothing listens on the server's port, or when the time is over; Disconnected follows
// when the lobby connection is gone too. (A seat "not waiting" is believed only 15 s after the
// drop: the server notices a broken connection later than we do.) LeaveRoom stops the
// attempts. Losing only the lobby keeps the room; Disconnected then waits until the room is
// over.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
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
    // Back to a seat held before ("roomId:token", as ReconnectionToken() gave it), e.g. by an
    // application that was stopped and started again; needs no lobby connection. Outcome
    // JoinedRoom or JoinRoomFailed. Refused when in or on the way into a room, or when the
    // token is not of that form.
    bool RejoinRoom(const QString& reconnectionToken);

    // Kept for the next room and sent to the current one.
    void SetLocalPlayerProperties(const QVariantMap& properties);
    [[nodiscard]] const QVariantMap& LocalPlayerProperties() const { return playerProperties_; }

    // `becomeInactive`: the server keeps the seat for the player's time to live. False when
    // there is no room to leave.
    bool LeaveRoom(bool becomeInactive);

    // True from the join until the room is left, also while reconnecting.
    [[nodiscard]] bool InRoom() const {
        return roomState_ == RoomState::IN_ROOM || roomState_ == RoomState::RECONNECTING;
    }
    [[nodiscard]] bool IsReconnecting() const { return roomState_ == RoomState::RECONNECTING; }
    // "roomId:token" of the current seat, empty without one. It changes on every reconnection.
    [[nodiscard]] QString ReconnectionToken() const;
    // False (nothing sent) unless in a room whose socket is joined. Payload values: booleans,
    // integers, doubles and strings.
    bool SendRoomMessage(const QString& type, const QVariantMap& payload);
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
    // Every room message but "players", in the order the room sent them.
    void RoomMessage(const QString& type, const QVariant& payload);
    // The seat's token after each join confirmation, the first and every reconnection.
    void ReconnectionTokenChanged(const QString& reconnectionToken);
    void RoomConnectionLost();
    void RoomReconnected();

  private:
    enum class State { DISCONNECTED, CONNECTING, CONNECTED };
    enum class RoomState { NONE, REQUESTED, IN_ROOM, RECONNECTING };
    enum class RoomRequest { CREATE, JOIN, JOIN_RANDOM, REJOIN };
    using Answer = std::variant<SeatReservation, MatchmakeError>;

    void PostMatchmake(const QString& method, const QString& target, const QJsonObject& options,
                       std::function<void(const Answer&)> onAnswer);
    void OnLobbyAnswer(const Answer& answer);
    void OnLobbyClosed(int closeCode);
    void LoseConnection(DisconnectCause cause);
    // Drops the lobby's socket (answers still on their way are ignored).
    void CloseLobby();
    // Drops the room's socket; the room's state stays for the caller to decide.
    void CloseRoomSocket(bool forGood);

    bool BeginRoomRequest(RoomRequest request, const QString& roomName, const QString& method,
                          const QString& target, QJsonObject options);
    void OnRoomAnswer(const Answer& answer);
    void OpenRoomSocket(const SeatReservation& seat);
    void OnRoomJoined();
    void OnRoomMessage(const QString& type, const QVariant& payload);
    void OnRoomClosed(bool consented);
    void PostReconnect(std::function<void(const Answer&)> onAnswer);
    void BeginReconnecting();
    void TryReconnect();
    void OnReconnectAnswer(const Answer& answer);
    void RetryReconnect();
    void GiveUpRoom(bool serverDown);
    void ReportLostLobbyLater();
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
    QString roomToken_;
    // Why the lobby went while a room was kept; reported once the room is over.
    std::optional<DisconnectCause> lostLobbyCause_;
    // Room messages that came before the join counted, handed on right after it.
    QList<std::pair<QString, QVariant>> earlyMessages_;

    QTimer reconnectTimer_;
    QDeadlineTimer reconnectDeadline_;
    QElapsedTimer sinceRoomLost_;
    int reconnectAttempts_ = 0;
    int playerCount_ = 0;
    int maxPlayers_ = 0;
};

}  // namespace quorvane::multiplayer
