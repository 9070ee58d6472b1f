#pragma once
// Where analytics events are uploaded, if anywhere: a host and a project key. Read from the
// JSON resource ":/analytics/upload.json", which an installation can replace with the JSON
// text under the settings key "analytics_upload_config". The shipped resource configures no
// upload, so by default nothing leaves the machine.
//
// The JSON holds {"host": "https://...", "api_key": "..."}. A configuration that does not
// parse, or whose host is not an https URL (plain http is accepted for loopback hosts only, so
// the key never crosses a network in the clear), turns uploading off with one warning. The key
// is never written to the log.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "platform/settings_store.h"

namespace quorvane {

struct UploadConfig {
    QUrl host;
    QString apiKey;

    [[nodiscard]] bool IsEnabled() const { return host.isValid() && !apiKey.isEmpty(); }
    // The capture endpoint: "<host>/batch/".
    [[nodiscard]] QUrl BatchUrl() const;

    // Empty `error` and a config (possibly disabled) on success; otherwise a disabled config.
    [[nodiscard]] static UploadConfig Parse(const QByteArray& json, QString* error);
    [[nodiscard]] static UploadConfig Load(const SettingsStore& settings);
};

inline const QString kUploadConfigSettingKey = QStringLiteral("analytics_upload_config");

}  // namespace quorvane
