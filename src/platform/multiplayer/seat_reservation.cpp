/*
 * Builds the URLs for joining a room and reads the matchmaker's answer in between. The seat that
 * ParseMatchmakeAnswer takes from the reply to a MatchmakeUrl request is what RoomSocketUrl turns
 * into a WebSocket address. Both builders keep the server URL's base path and its choice of
 * encryption, and append percent-encoded segments.
 */
#include "platform/multiplayer/seat_reservation.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace quorvane::multiplayer {
namespace {

// Encodes the slash too: "a/b" becomes "a%2Fb" and stays one segment.
QString Segment(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl WithScheme(const QUrl& serverUrl, bool web) {
    QUrl url = serverUrl;
    const bool secure = serverUrl.scheme() == "wss" || serverUrl.scheme() == "https";
    // Only the protocol family changes, never the encryption: "wss" gives "https" for the
    // matchmaker, and "http" gives "ws" for the socket.
    url.setScheme(web ? (secure ? "wss" : "ws") : (secure ? "https" : "http"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// The base path without a trailing slash, percent-encoded as it stands.
QString BasePath(const QUrl& url) {
    QString path = url.path(QUrl::FullyEncoded);
    // "/game/" becomes "/game" and "/" becomes empty, so callers can append "/..." without
    // doubling the slash.
    while (path.endsWith('/')) {
        path.chop(1);
    }
    return path;
}

bool IsNonEmptyString(const QJsonValue& value) {
    return value.isString() && !value.toString().isEmpty();
}

}  // namespace

QUrl MatchmakeUrl(const QUrl& serverUrl, const QString& method, const QString& roomTypeOrId) {
    QUrl url = WithScheme(serverUrl, false);
    // The path is already encoded. StrictMode keeps "%2F" as it is, where setPath's default mode
    // would encode the percent sign again as "%25".
    url.setPath(BasePath(serverUrl) + "/matchmake/" + Segment(method) + "/" + Segment(roomTypeOrId),
                QUrl::StrictMode);
    return url;
}

QUrl RoomSocketUrl(const QUrl& serverUrl, const SeatReservation& seat) {
    QUrl url = WithScheme(serverUrl, true);
    QString base = BasePath(serverUrl);
    if (!seat.publicAddress.isEmpty()) {
        // Without a scheme in front, "host:2568" would not parse as host and port. An address
        // without a port gives -1, which clears the server URL's port instead of keeping it.
        const QUrl address(url.scheme() + "://" + seat.publicAddress, QUrl::StrictMode);
        url.setHost(address.host());
        url.setPort(address.port());
        base = BasePath(address);
    }
    url.setPath(base + "/" + Segment(seat.processId) + "/" + Segment(seat.roomId),
                QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem("sessionId", Segment(seat.sessionId));
    if (!seat.reconnectionToken.isEmpty()) {
        query.addQueryItem("reconnectionToken", Segment(seat.reconnectionToken));
    }
    url.setQuery(query);
    return url;
}

std::variant<SeatReservation, MatchmakeError> ParseMatchmakeAnswer(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        return MatchmakeError{CLIENT_INVALID_ANSWER, "The server's answer is not a JSON object"};
    }
    const QJsonObject answer = document.object();
    // The mere presence of "error" decides, before any seat is looked for. A missing or
    // non-integer code falls back to CLIENT_INVALID_ANSWER.
    if (answer.contains("error")) {
        return MatchmakeError{answer.value("code").toInteger(CLIENT_INVALID_ANSWER),
                              answer.value("error").toString()};
    }
    // A missing "room" yields an empty object, so it fails the roomId check below.
    const QJsonObject room = answer.value("room").toObject();
    if (!IsNonEmptyString(room.value("roomId")) || !IsNonEmptyString(room.value("processId")) ||
        !IsNonEmptyString(answer.value("sessionId"))) {
        return MatchmakeError{CLIENT_INVALID_ANSWER, "The server's answer holds no seat"};
    }
    return SeatReservation{room.value("roomId").toString(), room.value("processId").toString(),
                           answer.value("sessionId").toString(),
                           room.value("publicAddress").toString(), QString()};
}

std::optional<ReconnectionTokenParts> SplitReconnectionToken(const QString& text) {
    const qsizetype colon = text.indexOf(':');
    // Refuses no colon (-1), an empty room id (0), an empty token (colon last) and a second colon.
    // "room1:tok" has its colon at 5 and splits into "room1" and "tok".
    if (colon <= 0 || colon == text.size() - 1 || text.indexOf(':', colon + 1) >= 0) {
        return std::nullopt;
    }
    return ReconnectionTokenParts{text.left(colon), text.mid(colon + 1)};
}

}  // namespace quorvane::multiplayer
