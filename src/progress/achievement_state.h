#pragma once
// The mutable state of one achievement, and its stored form: a JSON object with the members
// "Progress" (number), "LastProgressUpdate" (integer) and "Achieved" (boolean).

#include <QString>
#include <cstdint>
#include <optional>

namespace quorvane {

struct AchievementState {
    AchievementState() = default;
    AchievementState(float progress, bool achieved) : Progress(progress), Achieved(achieved) {}

    float Progress = 0.0F;
    // The highest milestone announced so far: milestone m is m × NotificationFrequency.
    std::int32_t LastProgressUpdate = 0;
    // Only a reset returns it to false.
    bool Achieved = false;

    bool operator==(const AchievementState&) const = default;

    [[nodiscard]] QString ToJson() const;
    // None for text that is not such an object or that holds impossible values (progress
    // negative or not finite, a milestone below 0 or not a whole number). Missing members
    // read as the empty state's.
    [[nodiscard]] static std::optional<AchievementState> FromJson(const QString& text);
};

}  // namespace quorvane
