#pragma once
// The achievement data: the definitions in their fixed order and the registry's settings,
// read from a JSON document (the game's own is the resource ":/achievements/achievements.json").
//
//     {"Settings": {"DisplayTime": 3, ..., "AchievedSound": "qrc:/...wav"},
//      "Achievements": [{"Key": "ach_any_50", "DisplayName": ..., "Progression": true, ...}]}
//
// Data that breaks a rule the registry relies on is refused as a whole, with a message that
// names the entry: a key empty or given twice, a progression achievement whose goal is not
// above 0 or whose step has a whole part below 1, a final achievement that is not defined.

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

#include "progress/achievement_infromation.h"
#include "progress/achievement_settings.h"

namespace quorvane {

struct AchievementCatalog {
    static constexpr auto kGameResource = ":/achievements/achievements.json";

    std::vector<AchievementInfromation> definitions;
    AchievementSettings settings;
    // The catalog, or the reason it was refused.
    [[nodiscard]] static std::variant<AchievementCatalog, QString> FromJson(const QByteArray& json);
    // The game's own data; when it cannot be read, an error is logged and the catalog is empty.
    [[nodiscard]] static AchievementCatalog LoadGameAchievements();
};

}  // namespace quorvane
