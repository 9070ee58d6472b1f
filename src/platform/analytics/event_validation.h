#pragma once
// The limits every analytics event must meet before it is stored.

#include <QString>
#include <optional>

#include "platform/analytics/analytics_service.h"

namespace quorvane {

// `Ok`, or the code of the first limit the event breaks (names first, then the table).
[[nodiscard]] AnalyticsResult ValidateEvent(const QString& name,
                                            const std::optional<AnalyticsParameters>& parameters);

}  // namespace quorvane
