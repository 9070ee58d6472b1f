#pragma once
// What an achievement shows, as pure functions shared by the pop-up, the page row and the
// in-game list: the number of progress, its text and bar fill, and the icon to draw.

#include <QLocale>
#include <QString>

#include "progress/achievement_infromation.h"
#include "progress/achievement_state.h"

namespace quorvane {

struct AchievementSettings;

struct ProgressDisplay {
    QString text;
    double fill = 0.0;  // 0..1
};

// In the locale's general form: whole values without a decimal point, up to 7 significant
// digits.
[[nodiscard]] QString FormatProgressNumber(double value, const QLocale& locale = QLocale());

// The goal once achieved; else the exact progress or the last announced milestone.
[[nodiscard]] double ShownProgress(const AchievementInfromation& info,
                                   const AchievementState& state, bool showExactProgress);

// "(Achieved)"/"(Locked)" without progression; else "p s / g s", and for an achieved one
// " (Achieved)" after it when `markAchieved`.
[[nodiscard]] ProgressDisplay DescribeProgress(const AchievementInfromation& info,
                                               const AchievementState& state,
                                               bool showExactProgress, bool markAchieved,
                                               const QLocale& locale = QLocale());

// The definition's achieved or locked icon for the state, else the registry's fallback.
[[nodiscard]] QString IconFor(const AchievementInfromation& info, const AchievementState& state,
                              const AchievementSettings& settings);
// The achieved icon, else the registry's: drawn under a lock overlay.
[[nodiscard]] QString AchievedIconFor(const AchievementInfromation& info,
                                      const AchievementSettings& settings);

}  // namespace quorvane
