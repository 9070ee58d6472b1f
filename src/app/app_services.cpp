#include "app/app_services.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>
#include <utility>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/analytics/upload_config.h"
#include "platform/sqlite_settings_store.h"
#include "platform/steady_clock.h"

namespace quorvane {

AppServices::Parts AppServices::ProductionParts(const QString& dataFolder) {
    Parts parts;
    parts.settings =
        std::make_unique<SqliteSettingsStore>(QDir(dataFolder).filePath("settings.sqlite"));
    parts.clock = std::make_unique<SteadyClock>();
    parts.makeAnalytics = [dataFolder](SettingsStore& settings, MainThreadQueue& queue) {
        SqliteAnalyticsService::Options options;
        options.databasePath = QDir(dataFolder).filePath("analytics.sqlite");
        options.dashboardPath = QDir(dataFolder).filePath("analytics_dashboard.html");
        options.appVersion = QCoreApplication::applicationVersion();
        options.upload = UploadConfig::Load(settings);
        return std::make_unique<SqliteAnalyticsService>(std::move(options), settings, queue);
    };
    return parts;
}

AppServices::AppServices(Parts parts)
    : settings_(std::move(parts.settings)),
      clock_(std::move(parts.clock)),
      queue_(std::make_unique<MainThreadQueue>()) {
    if (!settings_ || !clock_ || !parts.makeAnalytics) {
        throw std::invalid_argument("AppServices needs a settings store, a clock and analytics");
    }
    loop_ = std::make_unique<FrameLoop>(*clock_);
    loop_->DrainEveryFrame(queue_.get());
    analytics_ = parts.makeAnalytics(*settings_, *queue_);
    tracker_ = std::make_unique<Tracker>(*analytics_, parts.analyticsTestMode);
    wizard_ = std::make_unique<NewWizard>(*settings_);
    wizard_->Start();
}

// Members go in reverse order of declaration; spelled out for the ones that need it.
AppServices::~AppServices() {
    wizard_.reset();
    tracker_.reset();
    analytics_.reset();
    loop_.reset();
}

}  // namespace quorvane
