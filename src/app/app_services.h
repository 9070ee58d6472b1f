#pragma once
// The one owner of what the whole run shares: the settings store, the clock, the main-thread
// queue, the frame loop, the analytics service, the tracker, the
// achievement registry (with its sound player), the statistics (against the computer, and the
// online games' own), the network reachability, the
// consent package and LegalCrap, the advertising package and Ads. They are created in that
// order (each may use the ones before it) and destroyed in reverse, so the tracker flushes
// while the service still stands and nothing outlives what it uses. The window and the pages
// receive references and never reach for globals of their own. Main thread only; construct
// after the QApplication.

#include <QString>
#include <functional>
#include <memory>

#include "platform/analytics/analytics_service.h"
#include "platform/clock.h"
#include "platform/frame_loop.h"
#include "platform/main_thread_queue.h"
#include "platform/network/reachability.h"
#include "platform/settings_store.h"
#include "platform/sound_player.h"
#include "progress/achievement_manager.h"
#include "progress/online_stats.h"
#include "progress/stats.h"
#include "services/ads.h"
#include "services/legal_crap.h"
#include "services/tracker.h"
#include "shell/new_wizard.h"

namespace quorvane {

class AppServices {
  public:
    using AnalyticsFactory =
        std::function<std::unique_ptr<AnalyticsService>(SettingsStore&, MainThreadQueue&)>;

    // What the services are made of; tests pass a memory store and a manual clock.
    struct Parts {
        std::unique_ptr<SettingsStore> settings;
        std::unique_ptr<Clock> clock;
        AnalyticsFactory makeAnalytics;
        bool analyticsTestMode = false;
        std::unique_ptr<Reachability> reachability;  // null: the system's
        QString dataFolder;                          // where the privacy page is copied
        Ads::Config ads;
    };

    // Production: the SQLite settings store and event store in `dataFolder`, the steady
    // clock, and the upload configuration from the resources or the settings.
    [[nodiscard]] static Parts ProductionParts(const QString& dataFolder);

    explicit AppServices(Parts parts);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    [[nodiscard]] SettingsStore& settings() { return *settings_; }
    [[nodiscard]] Clock& clock() { return *clock_; }
    [[nodiscard]] MainThreadQueue& mainThreadQueue() { return *queue_; }
    [[nodiscard]] FrameLoop& frameLoop() { return *loop_; }
    [[nodiscard]] AnalyticsService& analytics() { return *analytics_; }
    [[nodiscard]] Tracker& tracker() { return *tracker_; }
    [[nodiscard]] AchievementManager& achievements() { return *achievements_; }
    [[nodiscard]] Stats& stats() { return *stats_; }
    [[nodiscard]] OnlineStats& onlineStats() { return *onlineStats_; }
    [[nodiscard]] ConsentPackage& consent() { return *consent_; }
    [[nodiscard]] LegalCrap& legal() { return *legal_; }
    [[nodiscard]] HouseAds& houseAds() { return *houseAds_; }
    [[nodiscard]] Ads& ads() { return *ads_; }
    // The window the consent dialog and the adverts are shown over.
    void SetWindow(QWidget* window);
    [[nodiscard]] NewWizard& newWizard() { return *wizard_; }

  private:
    // Declaration order is construction order; keep new shared objects after what they use.
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<Tracker> tracker_;
    std::unique_ptr<SoundPlayer> achievementSound_;
    std::unique_ptr<AchievementManager> achievements_;
    std::unique_ptr<Stats> stats_;
    std::unique_ptr<OnlineStats> onlineStats_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<ConsentPackage> consent_;
    std::unique_ptr<LegalCrap> legal_;
    std::unique_ptr<HouseAds> houseAds_;
    std::unique_ptr<Ads> ads_;
    std::unique_ptr<NewWizard> wizard_;
};

}  // namespace quorvane
