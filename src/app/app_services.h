#pragma once
// The one owner of what the whole run shares: the settings store, the clock, the main-thread
// queue, the frame loop, the analytics service and the tracker. They are created in that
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
#include "platform/settings_store.h"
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
    [[nodiscard]] NewWizard& newWizard() { return *wizard_; }

  private:
    // Declaration order is construction order; keep new shared objects after what they use.
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<Tracker> tracker_;
    std::unique_ptr<NewWizard> wizard_;
};

}  // namespace quorvane
