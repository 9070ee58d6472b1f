#pragma once
// Why the multiplayer service is not (or no longer) connected.

#include <QString>

namespace quorvane::multiplayer {

enum class DisconnectCause {
    // The server could not be reached, or refused the connection.
    EXCEPTION_ON_CONNECT,
    // Every server is at its limit of concurrent connections.
    MAX_CCU_REACHED,
    // The server closed the connection (it shut down, or dropped us).
    DISCONNECT_BY_SERVER,
    // The connection broke without a word from the server.
    CONNECTION_LOST,
    // The server answered with something this client does not understand.
    INVALID_SERVER_RESPONSE,
};

// The enumerator's name, e.g. "MAX_CCU_REACHED".
[[nodiscard]] QString DisconnectCauseName(DisconnectCause cause);

}  // namespace quorvane::multiplayer
