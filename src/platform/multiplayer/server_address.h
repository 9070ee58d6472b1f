#pragma once
// Where the room server is: the environment variable "QUORVANE_SERVER_URL" first, then the
// setting "multiplayer_server_url", else a server on this machine (ws://127.0.0.1:2567).
// A value that is not a ws://, wss://, http:// or https:// URL with a host is ignored with a
// warning.

#include <QString>
#include <QUrl>

namespace quorvane {
class SettingsStore;
}

namespace quorvane::multiplayer {

inline constexpr const char* SERVER_URL_ENV = "QUORVANE_SERVER_URL";
inline constexpr const char* SERVER_URL_KEY = "multiplayer_server_url";
inline constexpr const char* DEFAULT_SERVER_URL = "ws://127.0.0.1:2567";

[[nodiscard]] QUrl ResolveServerUrl(const SettingsStore& settings);
// The URL when `text` is usable, else an invalid URL.
[[nodiscard]] QUrl ParseServerUrl(const QString& text);

}  // namespace quorvane::multiplayer
