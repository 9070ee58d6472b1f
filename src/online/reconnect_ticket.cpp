/*
 * Keeps one seat in the settings store: server, room, token and the time of saving. Save replaces
 * it, Read checks its age and whether its parts agree, and Offer hands it out or erases what
 * failed the check.
 */
#include "online/reconnect_ticket.h"

#include <QDateTime>

#include "platform/log.h"
#include "platform/multiplayer/seat_reservation.h"
#include "platform/settings_store.h"

namespace quorvane {
namespace {

// The room id in front of the token's only colon; empty when the token is not of that form.
QString RoomOfToken(const QString& token) {
    const auto parts = multiplayer::SplitReconnectionToken(token);
    return parts ? parts->roomId : QString();
}

}  // namespace

// Without a given time source the system's wall clock is used; the saved time must still make
// sense after a restart.
ReconnectTicket::ReconnectTicket(SettingsStore& settings, WallClockMs nowMs)
    : settings_(settings),
      nowMs_(nowMs ? std::move(nowMs) : WallClockMs(&QDateTime::currentMSecsSinceEpoch)) {}

bool ReconnectTicket::Save(const QUrl& serverUrl, const QString& reconnectionToken) {
    const QString room = RoomOfToken(reconnectionToken);
    // Checked before the first write, so a refused save leaves an earlier ticket as it was.
    if (!serverUrl.isValid() || serverUrl.host().isEmpty() || room.isEmpty()) {
        log::Warning("ReconnectTicket: not saved, invalid server URL or token");
        return false;
    }
    settings_.SetString(SERVER_KEY, serverUrl.toString());
    settings_.SetString(ROOM_KEY, room);
    settings_.SetString(TOKEN_KEY, reconnectionToken);
    // As text: milliseconds since the epoch do not fit the store's integers.
    settings_.SetString(SAVED_AT_KEY, QString::number(nowMs_()));
    return settings_.Save();
}

void ReconnectTicket::Forget() {
    // Offer calls this after each failed read; returning here spares a write of the store when
    // there is no ticket.
    if (!settings_.HasKey(TOKEN_KEY) && !settings_.HasKey(SAVED_AT_KEY)) {
        return;
    }
    for (const char* key : {SERVER_KEY, ROOM_KEY, TOKEN_KEY, SAVED_AT_KEY}) {
        settings_.DeleteKey(key);
    }
    (void)settings_.Save();
}

std::optional<ReconnectTicket::Ticket> ReconnectTicket::Read() const {
    bool isNumber = false;
    // A missing entry reads as empty text, which is no number, so `isNumber` stays false and the
    // ticket is refused.
    const qint64 savedAt = settings_.GetString(SAVED_AT_KEY, QString()).toLongLong(&isNumber);
    const qint64 age = nowMs_() - savedAt;
    Ticket ticket{QUrl(settings_.GetString(SERVER_KEY, QString())),
                  settings_.GetString(ROOM_KEY, QString()),
                  settings_.GetString(TOKEN_KEY, QString())};
    // An age of 0 is fresh, one of exactly FRESH_FOR_MS is not. It is negative when the clock was
    // set back: saved at 5000 and read at 4000 gives -1000. The token's room must equal the stored
    // one, so entries that do not belong together are refused.
    if (!isNumber || age < 0 || age >= FRESH_FOR_MS || !ticket.serverUrl.isValid() ||
        ticket.roomId.isEmpty() || RoomOfToken(ticket.reconnectionToken) != ticket.roomId) {
        return std::nullopt;
    }
    return ticket;
}

std::optional<ReconnectTicket::Ticket> ReconnectTicket::Offer() {
    auto ticket = Read();
    if (!ticket) {
        Forget();
    }
    return ticket;
}

}  // namespace quorvane
