#pragma once
// How the registry announces achievements: the values the achievement data configures. The
// defaults are those of a registry built without data.

#include <QString>
#include <QUrl>
#include <Qt>

namespace quorvane {

struct AchievementSettings {
    // Seconds a pop-up stays before it shrinks away.
    float DisplayTime = 3.0F;
    // Most pop-ups on screen at once; further ones wait in the notifier's backlog.
    int NumberOnScreen = 3;
    // Show the exact progress; otherwise the last announced milestone.
    bool ShowExactProgress = false;
    // Announce progress milestones (unlocks are always announced).
    bool DisplayAchievements = false;
    // Save every state after each unlock and each change of progress.
    bool AutoSave = false;
    QString SpoilerAchievementMessage = QStringLiteral("Hidden");
    QUrl AchievedSound;
    QUrl ProgressMadeSound;
    // Fallbacks for a definition without its own icon (resource paths).
    QString LockedIcon;
    QString AchievedIcon;
    // Unlock FinalAchievementKey once every other achievement is achieved.
    bool UseFinalAchievement = false;
    QString FinalAchievementKey;
    // The key (a Qt::Key) that opens and closes the in-game list.
    int OpenMenuKey = Qt::Key_F2;
};

}  // namespace quorvane
