#pragma once
// What an application needs to get back to its seat in a running online game after it was
// stopped: the server's URL, the room id and the seat's reconnection token, kept in the
// settings store (and saved at once, since the point is to survive a kill).
//
// Save() when a game starts and whenever the token changes; Forget() when the game is over or
// left for good. At start, Offer() gives the ticket back only while the server still holds the
// seat: saved less than 40 s ago by the given wall clock (milliseconds since the epoch, which
// a restart does not reset). A ticket that is stale, damaged or from the future is forgotten.
// Main thread only; the store must outlive the object.

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace quorvane {

class SettingsStore;

class ReconnectTicket {
  public:
    static constexpr const char* SERVER_KEY = "online_resume_server";
    static constexpr const char* ROOM_KEY = "online_resume_room";
    static constexpr const char* TOKEN_KEY = "online_resume_token";
    static constexpr const char* SAVED_AT_KEY = "online_resume_saved_at";
    static constexpr qint64 FRESH_FOR_MS = 40000;

    struct Ticket {
        QUrl serverUrl;
        QString roomId;
        // "roomId:token", as MultiplayerClient::RejoinRoom takes it.
        QString reconnectionToken;
    };
    using WallClockMs = std::function<qint64()>;

    explicit ReconnectTicket(SettingsStore& settings, WallClockMs nowMs = {});

    // False (nothing kept) for an invalid URL or a token not of the form "roomId:token", or
    // when the store could not write.
    bool Save(const QUrl& serverUrl, const QString& reconnectionToken);
    void Forget();
    [[nodiscard]] std::optional<Ticket> Offer();

  private:
    [[nodiscard]] std::optional<Ticket> Read() const;

    SettingsStore& settings_;
    WallClockMs nowMs_;
};

}  // namespace quorvane
