#pragma once
// One analytics event as the local store keeps it.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quorvane {

struct StoredEvent {
    QString uuid;
    std::int64_t timeMs = 0;  // UTC, since the epoch
    QString name;
    QByteArray parametersJson;  // a JSON object, "{}" for an event without a table
    QString installationId;
    QString appVersion;
};

}  // namespace quorvane
