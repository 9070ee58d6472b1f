/*
 * Maps result codes to text with one switch; the views returned point at string literals, so they
 * stay valid for the whole run.
 */
#include "platform/analytics/analytics_service.h"

namespace quorvane {

std::string_view ResultName(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::InvalidEventName:
            return "InvalidEventName";
        case AnalyticsResult::EventNameTooLong:
            return "EventNameTooLong";
        case AnalyticsResult::TooManyParameters:
            return "TooManyParameters";
        case AnalyticsResult::InvalidParameterKey:
            return "InvalidParameterKey";
        case AnalyticsResult::ParameterKeyTooLong:
            return "ParameterKeyTooLong";
        case AnalyticsResult::ParameterValueTooLong:
            return "ParameterValueTooLong";
        case AnalyticsResult::StorageUnavailable:
            return "StorageUnavailable";
        case AnalyticsResult::StorageWriteFailed:
            return "StorageWriteFailed";
    }
    // Reached when a number cast to the enum matches no case. Without a default label, compilers
    // can warn about an enumerator that has no name here.
    return "Unknown";
}

}  // namespace quorvane
