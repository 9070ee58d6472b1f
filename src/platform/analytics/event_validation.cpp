/*
 * Checks an event without changing or storing it, stopping at the first broken rule. The name is
 * checked before the parameter count, and the parameters are then checked in the caller's order,
 * so an earlier entry's error hides a later one's. An absent table is valid.
 */
#include "platform/analytics/event_validation.h"

#include <QSet>

namespace quorvane {
namespace {

// ASCII only: an accented letter fails, as does a space, a dot or a hyphen.
bool IsNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

AnalyticsResult ValidateName(const QString& name) {
    if (name.isEmpty()) {
        return AnalyticsResult::InvalidEventName;
    }
    // Lengths here and below count UTF-16 units, so a character outside the basic plane counts as
    // two.
    if (name.size() > kMaxEventNameLength) {
        return AnalyticsResult::EventNameTooLong;
    }
    for (const QChar c : name) {
        if (!IsNameCharacter(c)) {
            return AnalyticsResult::InvalidEventName;
        }
    }
    return AnalyticsResult::Ok;
}

}  // namespace

AnalyticsResult ValidateEvent(const QString& name,
                              const std::optional<AnalyticsParameters>& parameters) {
    if (const AnalyticsResult result = ValidateName(name); result != AnalyticsResult::Ok) {
        return result;
    }
    if (!parameters) {
        return AnalyticsResult::Ok;
    }
    if (parameters->size() > static_cast<std::size_t>(kMaxParameters)) {
        return AnalyticsResult::TooManyParameters;
    }
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const AnalyticsParameter& parameter = (*parameters)[i];
        if (parameter.key.isEmpty()) {
            return AnalyticsResult::InvalidParameterKey;
        }
        if (parameter.key.size() > kMaxParameterLength) {
            return AnalyticsResult::ParameterKeyTooLong;
        }
        // At most 25 keys: a quadratic look for repeats is cheaper than a set.
        for (std::size_t j = 0; j < i; ++j) {
            // Only earlier entries are compared, so the second of two equal keys is the one
            // reported.
            if ((*parameters)[j].key == parameter.key) {
                return AnalyticsResult::InvalidParameterKey;
            }
        }
        // Null when the value is not text; such a value has no length to check.
        const QString* text = std::get_if<QString>(&parameter.value);
        if (text != nullptr && text->size() > kMaxParameterLength) {
            return AnalyticsResult::ParameterValueTooLong;
        }
    }
    return AnalyticsResult::Ok;
}

}  // namespace quorvane
