/*
 * Builds an achievement registry joined to the objects it reports to, and reads back what reached
 * them. The ProgressWorld constructor prepares everything that does not depend on the
 * achievements; Build() then creates the registry and its notifier and connects them, and has to
 * run before Announced() or a use of the registry. The free functions supply definitions and
 * settings for Build(). The settings store belongs to the world and not to the registry, so it
 * lasts through a second Build().
 */
#pragma once
// A registry with its real neighbours for tests: settings in memory, the analytics store in a
// temporary folder behind the tracker, a sound player, a frame loop on a manual clock, and
// the notifier's layer over a host widget of phone-like size.

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"
#include "platform/sound_player.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_notifier.h"
#include "services/tracker.h"
#include "support/frame_harness.h"

namespace quorvane {

// Goal and step are in the same unit as the progress: a goal of 50 with a step of 10 has its first
// milestone at 10.
inline AchievementInfromation ProgressionAchievement(const QString& key, float goal, float step,
                                                     const QString& suffix = {}) {
    AchievementInfromation info;
    info.Key = key;
    info.DisplayName = key + " title";
    info.Description = key + " description";
    info.Progression = true;
    info.ProgressGoal = goal;
    info.NotificationFrequency = step;
    info.ProgressSuffix = suffix;
    info.AchievedIcon = ":/achievements/icons/achieved.svg";
    return info;
}

// Progression and the goal keep their defaults, so this one has no steps on the way.
inline AchievementInfromation PlainAchievement(const QString& key) {
    AchievementInfromation info;
    info.Key = key;
    info.DisplayName = key + " title";
    info.Description = key + " description";
    info.AchievedIcon = ":/achievements/icons/final.svg";
    return info;
}

inline AchievementSettings AnnouncingSettings() {
    AchievementSettings settings;
    settings.DisplayAchievements = true;
    settings.AchievedSound = QUrl("qrc:/achievements/sounds/unlock_chime.wav");
    settings.ProgressMadeSound = QUrl("qrc:/achievements/sounds/progress_soft.wav");
    settings.LockedIcon = ":/achievements/icons/locked.svg";
    settings.AchievedIcon = ":/achievements/icons/achieved.svg";
    return settings;
}

struct ProgressWorld {
    // Declared first and so destroyed last: the analytics service, whose files lie in this folder,
    // is gone before the folder is removed.
    QTemporaryDir folder;
    MemorySettingsStore settings;
    MainThreadQueue queue;
    FrameHarness frames;
    std::unique_ptr<SqliteAnalyticsService> analytics;
    // Built on the analytics service and declared after it, so it is destroyed before it.
    std::unique_ptr<Tracker> tracker;
    SoundPlayer sound;
    QWidget host;
    std::unique_ptr<AchievementManager> registry;
    // A plain pointer, deleted by hand, because it has to go before the registry it was built on.
    AchievementNotifier* notifier = nullptr;

    ProgressWorld() {
        SqliteAnalyticsService::Options options;
        options.databasePath = QDir(folder.path()).filePath("analytics.sqlite");
        options.dashboardPath = QDir(folder.path()).filePath("dashboard.html");
        options.appVersion = "test";
        analytics = std::make_unique<SqliteAnalyticsService>(std::move(options), settings, queue);
        tracker = std::make_unique<Tracker>(*analytics);
        host.resize(480, 800);
    }

    ~ProgressWorld() {
        // Members are destroyed only after this body, and a plain pointer is not deleted by them,
        // so the order of notifier first and registry second has to be written out.
        delete notifier;
        registry.reset();
    }

    AchievementManager& Build(std::vector<AchievementInfromation> definitions,
                              AchievementSettings config = AnnouncingSettings()) {
        // A repeated call replaces the earlier pair, and references returned before then dangle.
        // On the first call both are null, and deleting null does nothing.
        delete notifier;
        registry.reset();
        registry = std::make_unique<AchievementManager>(settings, std::move(definitions),
                                                        std::move(config));
        notifier = new AchievementNotifier(*registry, frames.loop, &host);
        registry->SetStack(notifier);
        registry->SetTracker(tracker.get());
        registry->SetSoundPlayer(&sound);
        // In Qt a child widget is visible only while its parent is shown, so pop-ups over the host
        // need this.
        host.show();
        return *registry;
    }

    // Pop-ups announced so far: on screen and waiting.
    [[nodiscard]] std::size_t Announced() const {
        // The notifier is null until Build() has run, so this may not be called earlier.
        return notifier->OnScreen().size() + notifier->BackLog().size();
    }

    // "AchievementUnlocked" events committed to the analytics store, oldest first.
    [[nodiscard]] std::vector<QByteArray> UnlockEvents() {
        (void)analytics->Flush();
        std::vector<QByteArray> unlocked;
        const DashboardData data = analytics->ReadDashboardData(1000);
        // The list runs from newest to oldest, so it is walked from the back.
        for (auto it = data.latest.rbegin(); it != data.latest.rend(); ++it) {
            if (it->name == "AchievementUnlocked") {
                unlocked.push_back(it->parametersJson);
            }
        }
        return unlocked;
    }
};

}  // namespace quorvane
