#pragma once
// The analytics service the tracker sends to: named events with a small table of parameters.
//
// SendCustomEvent validates and records one event and returns a result code (0, `Ok`, on
// success); it never throws and never blocks on the network. Flush makes everything recorded
// so far durable. FetchDataDashboardUrl hands the link of the user's own data page to exactly
// one of its handlers, later, on the main thread. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

enum class AnalyticsResult : int {
    Ok = 0,
    InvalidEventName = 1,       // empty, or a character outside [A-Za-z0-9_]
    EventNameTooLong = 2,       // over kMaxEventNameLength
    TooManyParameters = 3,      // over kMaxParameters
    InvalidParameterKey = 4,    // empty, or given twice in one table
    ParameterKeyTooLong = 5,    // over kMaxParameterLength
    ParameterValueTooLong = 6,  // a string value over kMaxParameterLength
    StorageUnavailable = 7,     // the event store could not be opened
    StorageWriteFailed = 8,     // the event store refused the write
};

// The enumerator's name, e.g. "TooManyParameters"; "Unknown" for a value outside the list.
[[nodiscard]] std::string_view ResultName(AnalyticsResult result);

inline constexpr int kMaxEventNameLength = 40;
inline constexpr int kMaxParameters = 25;
inline constexpr int kMaxParameterLength = 256;

using AnalyticsValue = std::variant<QString, std::int32_t>;

struct AnalyticsParameter {
    QString key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// Kept in the order the caller built it.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    [[nodiscard]] virtual AnalyticsResult SendCustomEvent(
        const QString& name, const std::optional<AnalyticsParameters>& parameters) = 0;
    [[nodiscard]] virtual AnalyticsResult Flush() = 0;
    // `onFailure` receives a short reason for the log.
    virtual void FetchDataDashboardUrl(std::function<void(const QString& url)> onSuccess,
                                       std::function<void(const QString& reason)> onFailure) = 0;
};

}  // namespace quorvane
