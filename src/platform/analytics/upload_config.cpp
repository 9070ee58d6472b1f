/*
 * Decides whether and where events are uploaded. Load picks one JSON source and hands it to Parse,
 * which returns either a complete host and key or a default, disabled config. Parse reports
 * problems through its error text, and Load turns that text into a log warning. BatchUrl then
 * derives the request address from the accepted host.
 */
#include "platform/analytics/upload_config.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "platform/log.h"

namespace quorvane {

// Keeps any path the host already has: an empty path gives "/batch/", and both "/ingest" and
// "/ingest/" give "/ingest/batch/".
QUrl UploadConfig::BatchUrl() const {
    QUrl url = host;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    url.setPath(path + QStringLiteral("batch/"));
    return url;
}

// The error pointer is written on every path, so it must not be null.
UploadConfig UploadConfig::Parse(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON with another top-level type, such as an array, has no parser error and needs its
    // own message.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not an object");
        return {};
    }
    const QJsonObject object = document.object();
    const QString host = object.value(QStringLiteral("host")).toString();
    const QString apiKey = object.value(QStringLiteral("api_key")).toString();
    error->clear();
    // A missing or non-string value reads as empty. Both empty means uploading is off, without an
    // error; just one of them empty is reported below.
    if (host.isEmpty() && apiKey.isEmpty()) {
        return {};  // no upload configured
    }
    const QUrl url(host, QUrl::StrictMode);
    // A bare word parses as a valid relative URL, so the host part is checked as well.
    if (!url.isValid() || url.host().isEmpty()) {
        *error = QStringLiteral("the host is not a URL");
        return {};
    }
    // The project key travels with every batch: plain http only to this machine.
    const bool loopback =
        QHostAddress(url.host()).isLoopback() || url.host() == QLatin1String("localhost");
    if (url.scheme() != QLatin1String("https") &&
        !(url.scheme() == QLatin1String("http") && loopback)) {
        *error = QStringLiteral("the host must be an https URL (http only for this machine)");
        return {};
    }
    if (apiKey.isEmpty()) {
        *error = QStringLiteral("the project key is missing");
        return {};
    }
    return UploadConfig{url, apiKey};
}

UploadConfig UploadConfig::Load(const SettingsStore& settings) {
    QByteArray json;
    QString source;
    // The setting wins by being present, not by being valid: if it fails to parse, uploading is
    // off and the resource is not tried.
    if (settings.HasKey(kUploadConfigSettingKey)) {
        json = settings.GetString(kUploadConfigSettingKey, QString()).toUtf8();
        source = QStringLiteral("the setting \"") + kUploadConfigSettingKey + QLatin1Char('"');
    } else {
        QFile resource(QStringLiteral(":/analytics/upload.json"));
        if (!resource.open(QIODevice::ReadOnly)) {
            log::Warning(
                "Analytics upload configuration missing from the resources; not uploading");
            return {};
        }
        json = resource.readAll();
        source = QStringLiteral("the resource");
    }
    QString error;
    UploadConfig config = Parse(json, &error);
    if (!error.isEmpty()) {
        log::Warning(
            ("Analytics upload configuration in " + source + " ignored: " + error).toStdString());
    }
    return config;
}

}  // namespace quorvane
