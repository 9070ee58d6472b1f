/*
 * Builds the run's shared objects from a bundle of replaceable parts, wires them to each other and
 * takes them down again. The settings store and the clock come ready-made, but analytics comes as
 * a factory, because it needs the settings and the queue that the constructor holds. Several
 * objects keep pointers or callbacks into earlier ones, so both the build order and the reverse
 * teardown matter. The window arrives later, through SetWindow.
 */
#include "app/app_services.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>
#include <utility>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/analytics/upload_config.h"
#include "platform/network/system_reachability.h"
#include "platform/sqlite_settings_store.h"
#include "platform/steady_clock.h"
#include "progress/achievement_catalog.h"
#include "services/ads_audience.h"

namespace quorvane {

AppServices::Parts AppServices::ProductionParts(const QString& dataFolder) {
    Parts parts;
    parts.settings =
        std::make_unique<SqliteSettingsStore>(QDir(dataFolder).filePath("settings.sqlite"));
    parts.clock = std::make_unique<SteadyClock>();
    parts.dataFolder = dataFolder;
    // The folder is captured by value because this runs inside the constructor, after
    // ProductionParts has returned. The application version must be set by then.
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
    // Tests the members, since parts.settings and parts.clock are already null after the move.
    if (!settings_ || !clock_ || !parts.makeAnalytics) {
        throw std::invalid_argument("AppServices needs a settings store, a clock and analytics");
    }
    loop_ = std::make_unique<FrameLoop>(*clock_);
    loop_->DrainEveryFrame(queue_.get());
    analytics_ = parts.makeAnalytics(*settings_, *queue_);
    tracker_ = std::make_unique<Tracker>(*analytics_, parts.analyticsTestMode);
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    achievementSound_ = std::make_unique<SoundPlayer>();
    achievements_ = std::make_unique<AchievementManager>(*settings_, std::move(catalog.definitions),
                                                         std::move(catalog.settings));
    achievements_->SetSoundPlayer(achievementSound_.get());
    achievements_->SetTracker(tracker_.get());
    stats_ = std::make_unique<Stats>(*settings_, *achievements_);
    onlineStats_ = std::make_unique<OnlineStats>(*settings_);
    wizard_ = std::make_unique<NewWizard>(*settings_);
    wizard_->Start();
    reachability_ =
        parts.reachability ? std::move(parts.reachability) : std::make_unique<SystemReachability>();
    consent_ = std::make_unique<ConsentPackage>(*settings_);
    // The callback reaches analytics_ through this, so legal_ has to be destroyed before the
    // analytics service. An empty data folder falls back to the temporary one.
    legal_ = std::make_unique<LegalCrap>(
        *settings_, *consent_, *reachability_,
        [this](auto onSuccess, auto onFailure) {
            analytics_->FetchDataDashboardUrl(std::move(onSuccess), std::move(onFailure));
        },
        LegalCrapConfig::LoadDefault(parts.dataFolder.isEmpty() ? QDir::tempPath()
                                                                : parts.dataFolder));
    houseAds_ = std::make_unique<HouseAds>(
        [queue = queue_.get()](std::function<void()> action) { queue->Post(std::move(action)); });
    // The audience is worked out from the settings at each call, so later changes to them count.
    houseAds_->SetAudienceSource([settings = settings_.get()] { return AdsAudience(*settings); });
    ads_ = std::make_unique<Ads>(*houseAds_, *loop_, parts.ads);
}

void AppServices::SetWindow(QWidget* window) {
    consent_->SetHost(window);
    houseAds_->SetHost(window);
}

// Members go in reverse order of declaration; spelled out for the ones that need it.
AppServices::~AppServices() {
    // The wizard is declared last though built earlier, so it goes first. The queue, clock and
    // settings are left to the implicit member destruction that follows, in that order.
    wizard_.reset();
    ads_.reset();
    houseAds_.reset();
    legal_.reset();
    consent_.reset();
    reachability_.reset();
    onlineStats_.reset();
    stats_.reset();
    achievements_.reset();
    achievementSound_.reset();
    tracker_.reset();
    analytics_.reset();
    loop_.reset();
}

}  // namespace quorvane
