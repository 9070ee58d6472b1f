/*
 * Turns a cause into its enumerator's spelling. The switch has no default, so compilers can warn
 * about an enumerator added without a name; a value outside the enumeration falls through to
 * "UNKNOWN".
 */
#include "platform/multiplayer/disconnect_cause.h"

namespace quorvane::multiplayer {

QString DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::EXCEPTION_ON_CONNECT:
            return "EXCEPTION_ON_CONNECT";
        case DisconnectCause::MAX_CCU_REACHED:
            return "MAX_CCU_REACHED";
        case DisconnectCause::DISCONNECT_BY_SERVER:
            return "DISCONNECT_BY_SERVER";
        case DisconnectCause::CONNECTION_LOST:
            return "CONNECTION_LOST";
        case DisconnectCause::INVALID_SERVER_RESPONSE:
            return "INVALID_SERVER_RESPONSE";
    }
    return "UNKNOWN";
}

}  // namespace quorvane::multiplayer
