/*
 * Chooses the server URL by trying the sources in order of precedence and passing each through
 * ParseServerUrl, so a bad value falls through to the next one.
 */
#include "platform/multiplayer/server_address.h"

#include <QStringList>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace quorvane::multiplayer {

QUrl ParseServerUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    static const QStringList schemes{"ws", "wss", "http", "https"};
    if (!url.isValid() || !schemes.contains(url.scheme()) || url.host().isEmpty() ||
        url.hasQuery() || url.hasFragment()) {
        return {};
    }
    return url;
}

QUrl ResolveServerUrl(const SettingsStore& settings) {
    const QString fromEnvironment = qEnvironmentVariable(SERVER_URL_ENV);
    const QString fromSettings = settings.GetString(SERVER_URL_KEY, QString());
    for (const auto& [source, text] : {std::pair{QString(SERVER_URL_ENV), fromEnvironment},
                                       std::pair{QString(SERVER_URL_KEY), fromSettings}}) {
        // An unset variable and a missing setting both read as empty, so they are skipped without
        // the warning below.
        if (text.isEmpty()) {
            continue;
        }
        if (const QUrl url = ParseServerUrl(text); url.isValid()) {
            return url;
        }
        log::Warning(("Ignoring " + source + ": not a server URL: " + text).toStdString());
    }
    return QUrl(DEFAULT_SERVER_URL);
}

}  // namespace quorvane::multiplayer
