#pragma once
// What a created room promises: the room server holds every room at 2 players, a player's
// time to live of 40000 ms and an empty room's of 0, and clocks of 1..180 minutes with 0..60 s
// increments, so a request for anything else is refused by the client before it is sent.

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace quorvane::multiplayer {

// A game's clock: minutes for each side, and seconds added after each of a side's moves.
struct TimeControl {
    static constexpr int MIN_MINUTES = 1;
    static constexpr int MAX_MINUTES = 180;
    static constexpr int MAX_INCREMENT_SECONDS = 60;

    int minutes = 5;
    int incrementSeconds = 0;

    [[nodiscard]] bool FitsServer() const {
        return minutes >= MIN_MINUTES && minutes <= MAX_MINUTES && incrementSeconds >= 0 &&
               incrementSeconds <= MAX_INCREMENT_SECONDS;
    }
};

struct RoomOptions {
    static constexpr int SERVER_MAX_PLAYERS = 2;
    static constexpr int SERVER_PLAYER_TTL_MS = 40000;
    static constexpr int SERVER_EMPTY_ROOM_TTL_MS = 0;

    int maxPlayers = SERVER_MAX_PLAYERS;
    bool isVisible = true;
    int playerTtlMs = SERVER_PLAYER_TTL_MS;
    int emptyRoomTtlMs = SERVER_EMPTY_ROOM_TTL_MS;
    // Boolean values only; the server knows the key "c".
    QVariantMap customRoomProperties;
    QStringList customRoomPropertiesForLobby;
    // None: the game has no clock.
    std::optional<TimeControl> clock;

    [[nodiscard]] bool FitsServer() const {
        return maxPlayers == SERVER_MAX_PLAYERS && playerTtlMs == SERVER_PLAYER_TTL_MS &&
               emptyRoomTtlMs == SERVER_EMPTY_ROOM_TTL_MS && (!clock || clock->FitsServer());
    }
};

}  // namespace quorvane::multiplayer
