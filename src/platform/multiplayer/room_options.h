#pragma once
// What a created room promises: the room server holds every room at 2 players, a player's
// time to live of 40000 ms and an empty room's of 0, so a request for anything else is refused
// by the client before it is sent.

#include <QStringList>
#include <QVariantMap>

namespace quorvane::multiplayer {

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

    [[nodiscard]] bool FitsServer() const {
        return maxPlayers == SERVER_MAX_PLAYERS && playerTtlMs == SERVER_PLAYER_TTL_MS &&
               emptyRoomTtlMs == SERVER_EMPTY_ROOM_TTL_MS;
    }
};

}  // namespace quorvane::multiplayer
