#pragma once
// The user's data dashboard: a self-contained HTML page (no scripts, no outside resources)
// built from the user's own stored events.

#include <QString>
#include <utility>
#include <vector>

#include "platform/analytics/stored_event.h"

namespace quorvane {

struct DashboardData {
    QString installationId;
    QString databasePath;
    std::int64_t totalEvents = 0;
    std::vector<std::pair<QString, std::int64_t>> countsByEvent;  // by name
    std::vector<std::pair<QString, std::int64_t>> countsByDay;    // "yyyy-MM-dd" UTC, newest first
    std::vector<StoredEvent> latest;                              // newest first
};

// Every text taken from the data is HTML-escaped.
[[nodiscard]] QString RenderDashboardHtml(const DashboardData& data);

}  // namespace quorvane
