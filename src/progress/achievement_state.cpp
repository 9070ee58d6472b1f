/*
 * Converts one achievement state to compact JSON and back. Both directions share the member names
 * below, so changing one makes values already stored under the old name read as missing. Reading
 * is all or nothing: one bad member rejects the whole text.
 */
#include "progress/achievement_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

constexpr auto kProgress = "Progress";
constexpr auto kLastProgressUpdate = "LastProgressUpdate";
constexpr auto kAchieved = "Achieved";

// Accepts 2.0 but not 2.5 or -1. The upper bound keeps the later cast to a 32-bit integer within
// range; outside it the cast would be undefined.
[[nodiscard]] bool IsWholeMilestone(double value) {
    return value >= 0.0 && value <= std::numeric_limits<std::int32_t>::max() &&
           std::floor(value) == value;
}

}  // namespace

QString AchievementState::ToJson() const {
    const QJsonObject object{
        {kProgress, static_cast<double>(Progress)},
        {kLastProgressUpdate, LastProgressUpdate},
        {kAchieved, Achieved},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The text {"Achieved":true} gives an achieved state with progress 0 and milestone 0. A member
// that is present but null is not missing: it fails its type check, and the result is none. Empty
// text fails to parse and gives none too.
std::optional<AchievementState> AchievementState::FromJson(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    AchievementState state;
    if (object.contains(kProgress)) {
        const QJsonValue progress = object.value(kProgress);
        // Progress is held as a float: a double beyond its range would become infinite.
        if (!progress.isDouble() || !std::isfinite(progress.toDouble()) ||
            progress.toDouble() < 0.0 || progress.toDouble() > std::numeric_limits<float>::max()) {
            return std::nullopt;
        }
        state.Progress = static_cast<float>(progress.toDouble());
    }
    if (object.contains(kLastProgressUpdate)) {
        const QJsonValue milestone = object.value(kLastProgressUpdate);
        if (!milestone.isDouble() || !IsWholeMilestone(milestone.toDouble())) {
            return std::nullopt;
        }
        state.LastProgressUpdate = static_cast<std::int32_t>(milestone.toDouble());
    }
    if (object.contains(kAchieved)) {
        const QJsonValue achieved = object.value(kAchieved);
        if (!achieved.isBool()) {
            return std::nullopt;
        }
        state.Achieved = achieved.toBool();
    }
    return state;
}

}  // namespace quorvane
