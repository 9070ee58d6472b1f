#pragma once
// One achievement definition: a plain value read from the achievement data at start.
// Pictures are resource paths (":/achievements/icons/...svg"); an empty path means "none", and
// the registry's fallback icon stands in.

#include <QString>

namespace quorvane {

struct AchievementInfromation {
    QString Key;
    QString DisplayName;
    QString Description;
    QString LockedIcon;
    // While locked, the achieved icon is shown with the locked icon laid over it.
    bool LockOverlay = false;
    QString AchievedIcon;
    // While locked, a pop-up shows only the spoiler text and progress is never announced.
    bool Spoiler = false;
    // Collects progress towards ProgressGoal; otherwise only locked or achieved.
    bool Progression = false;
    float ProgressGoal = 0.0F;
    // Progress between two progress announcements.
    float NotificationFrequency = 0.0F;
    QString ProgressSuffix;

    bool operator==(const AchievementInfromation&) const = default;
};

}  // namespace quorvane
