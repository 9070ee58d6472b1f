#pragma once
// The matchmaker's HTTP exchange: where to send a request, and what its answer means.
//
// A request is POST <http base>/matchmake/<method>/<room type or id> with the options as a JSON
// object; the room id is percent-encoded, so a name with spaces or slashes stays one path
// segment and reaches the server intact for it to judge. The answer is either a seat
// reservation (room id, process id, session id) or an error with the server's code.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <variant>

namespace quorvane::multiplayer {

struct SeatReservation {
    QString roomId;
    QString processId;
    QString sessionId;
    // "host:port" of the process that holds the room, when the server runs as several.
    QString publicAddress;
    // Set by the client when the seat is one it held before: the room's socket then takes it.
    QString reconnectionToken;
};

struct MatchmakeError {
    std::int64_t code = 0;
    QString message;
    // Nothing listened on the server's port: the server is not running.
    bool connectionRefused = false;
};

// Codes the client reports for failures that never reached an answer from the server.
inline constexpr std::int64_t CLIENT_NETWORK_ERROR = -1;
inline constexpr std::int64_t CLIENT_INVALID_ANSWER = -2;

// `serverUrl` is ws:// or wss:// (or http:// or https://); the matchmaker speaks HTTP on the
// same host and port.
[[nodiscard]] QUrl MatchmakeUrl(const QUrl& serverUrl, const QString& method,
                                const QString& roomTypeOrId);

// The room's WebSocket endpoint for a reservation: <ws base>/<process>/<room>?sessionId=...
// (and &reconnectionToken=... for a seat held before) where the base is the reservation's
// public address when it names one.
[[nodiscard]] QUrl RoomSocketUrl(const QUrl& serverUrl, const SeatReservation& seat);

// A seat's reconnection token as the client hands it out, "roomId:token", split at its only
// colon; nothing unless both parts are there.
struct ReconnectionTokenParts {
    QString roomId;
    QString token;
};
[[nodiscard]] std::optional<ReconnectionTokenParts> SplitReconnectionToken(const QString& text);

[[nodiscard]] std::variant<SeatReservation, MatchmakeError> ParseMatchmakeAnswer(
    const QByteArray& body);

}  // namespace quorvane::multiplayer
