/*
 * Derives what an achievement shows from its definition, its state and the settings, without
 * changing them. DescribeProgress gets its number from ShownProgress and uses it for both the text
 * and the bar, so the two agree.
 */
#include "progress/achievement_display.h"

#include <algorithm>
#include <cmath>

#include "progress/achievement_settings.h"

namespace quorvane {

QString FormatProgressNumber(double value, const QLocale& locale) {
    // Beyond 7 significant digits this form rounds and switches to an exponent, as for 12345678.
    return locale.toString(value, 'g', 7);
}

double ShownProgress(const AchievementInfromation& info, const AchievementState& state,
                     bool showExactProgress) {
    if (state.Achieved) {
        return info.ProgressGoal;
    }
    if (showExactProgress) {
        return state.Progress;
    }
    // LastProgressUpdate counts milestones, not progress: with a frequency of 10 and a count of 3
    // this shows 30, even if the exact progress is 34.
    return static_cast<double>(info.NotificationFrequency) * state.LastProgressUpdate;
}

ProgressDisplay DescribeProgress(const AchievementInfromation& info, const AchievementState& state,
                                 bool showExactProgress, bool markAchieved, const QLocale& locale) {
    if (!info.Progression) {
        return {state.Achieved ? QStringLiteral("(Achieved)") : QStringLiteral("(Locked)"),
                state.Achieved ? 1.0 : 0.0};
    }
    const double goal = info.ProgressGoal;
    const double shown = ShownProgress(info, state, showExactProgress);
    const QString& suffix = info.ProgressSuffix;
    QString text = FormatProgressNumber(shown, locale) + suffix + QStringLiteral(" / ") +
                   FormatProgressNumber(goal, locale) + suffix;
    if (state.Achieved) {
        if (markAchieved) {
            text += QStringLiteral(" (Achieved)");
        }
        return {text, 1.0};
    }
    // 30 of 50 fills 0.6. The goal is tested first to avoid dividing by 0, and since clamp lets
    // NaN through, the next line turns it into an empty bar.
    const double fill = goal > 0.0 ? std::clamp(shown / goal, 0.0, 1.0) : 0.0;
    return {text, std::isfinite(fill) ? fill : 0.0};
}

QString IconFor(const AchievementInfromation& info, const AchievementState& state,
                const AchievementSettings& settings) {
    if (state.Achieved) {
        return info.AchievedIcon.isEmpty() ? settings.AchievedIcon : info.AchievedIcon;
    }
    return info.LockedIcon.isEmpty() ? settings.LockedIcon : info.LockedIcon;
}

// Ignores the state, because the achieved icon is also needed while the achievement is locked.
QString AchievedIconFor(const AchievementInfromation& info, const AchievementSettings& settings) {
    return info.AchievedIcon.isEmpty() ? settings.AchievedIcon : info.AchievedIcon;
}

}  // namespace quorvane
