#pragma once
// The whole application on the offscreen platform, as a person meets it: the real window and
// pages, the SQLite settings and analytics stores in a temporary folder that survives
// Restart(), the real consent handler and advert controller, and a manual clock for the frame
// loop. The device's region is set through the region setting and the network is always
// reachable; the navigator's calls to both services are recorded on the way.

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/ads_control.h"
#include "app/app_services.h"
#include "app/legal_control.h"
#include "app/main_window.h"
#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/consent/consent_dialog.h"
#include "platform/consent/data_protection_region.h"
#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "platform/network/manual_reachability.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "play/game.h"
#include "progress/stats.h"
#include "shell/advert_control.h"
#include "shell/consent_control.h"
#include "shell/loading_controller.h"

namespace quorvane {

// The real advert controller, with a record of what the navigator asked of it.
class RecordingAds final : public AdvertControl {
  public:
    void Use(AdvertControl* real) { real_ = real; }
    void Init(bool gdprApplicable, bool personalize) override {
        calls.push_back(std::string("Init(") + (gdprApplicable ? "true" : "false") + ", " +
                        (personalize ? "true" : "false") + ")");
        real_->Init(gdprApplicable, personalize);
    }
    void ShowBanner() override {
        calls.emplace_back("ShowBanner");
        real_->ShowBanner();
    }
    void HideBanner() override {
        calls.emplace_back("HideBanner");
        real_->HideBanner();
    }
    void ShowInterstitial() override {
        calls.emplace_back("ShowInterstitial");
        real_->ShowInterstitial();
    }
    std::vector<std::string> calls;

  private:
    AdvertControl* real_ = nullptr;
};

// Where the device is ("DE" lies where consent is required, "US" does not), and what the run
// observed of the real consent handler.
struct ConsentScript {
    QString region = "US";
    int regionQueries = 0;
    std::uint64_t queryFrame = 0;
    std::vector<QString> statusAtCall;  // the loading status at Init and at the query
    int dialogsShown = 0;
};

class ObservedConsent final : public ConsentControl {
  public:
    ObservedConsent(ConsentScript& script, LegalCrap& legal, FrameLoop& loop,
                    LoadingController& loading)
        : script_(script), real_(legal), loop_(loop), loading_(loading) {}
    void Init() override {
        script_.statusAtCall.push_back(loading_.Status());
        real_.Init();
    }
    [[nodiscard]] bool isGDPRDone() const override { return real_.isGDPRDone(); }
    [[nodiscard]] bool isGDPRApplicable() override {
        ++script_.regionQueries;
        script_.queryFrame = loop_.FrameCount();
        script_.statusAtCall.push_back(loading_.Status());
        return real_.isGDPRApplicable();
    }
    [[nodiscard]] bool personalizeAds() override { return real_.personalizeAds(); }
    void ShowGDPRConsentDialogAndWait() override {
        ++script_.dialogsShown;
        real_.ShowGDPRConsentDialogAndWait();
    }

  private:
    ConsentScript& script_;
    LegalControl real_;
    FrameLoop& loop_;
    LoadingController& loading_;
};

class AppHarness {
  public:
    explicit AppHarness(ConsentScript script = {}) : consent(script) { Start(); }
    ~AppHarness() { Stop(); }

    void Start() {
        AppServices::Parts parts;
        parts.settings = std::make_unique<SqliteSettingsStore>(folder.filePath("settings.sqlite"));
        auto manual = std::make_unique<ManualClock>();
        clock = manual.get();
        parts.clock = std::move(manual);
        const QString path = folder.path();
        parts.makeAnalytics = [path](SettingsStore& settings, MainThreadQueue& queue) {
            SqliteAnalyticsService::Options options;
            options.databasePath = QDir(path).filePath("analytics.sqlite");
            options.dashboardPath = QDir(path).filePath("dashboard.html");
            options.appVersion = "test";
            return std::make_unique<SqliteAnalyticsService>(std::move(options), settings, queue);
        };
        parts.reachability = std::make_unique<ManualReachability>();
        parts.dataFolder = folder.path();
        qunsetenv(kRegionEnvironmentVariable);
        services = std::make_unique<AppServices>(std::move(parts));
        services->settings().SetString(kRegionSettingKey, consent.region);
        realAds = std::make_unique<AdsControl>(services->ads());
        ads.Use(realAds.get());
        ads.calls.clear();
        window = std::make_unique<MainWindow>(*services, ads, [this] {
            return std::make_unique<ObservedConsent>(
                consent, services->legal(), services->frameLoop(),
                *window->page("LoadingPage").findChild<LoadingController*>());
        });
        window->show();
    }

    void Stop() {
        CloseDialogs();
        window.reset();
        realAds.reset();
        services.reset();
    }

    void Restart() {
        Stop();
        Start();
    }

    void Frame(double seconds = 1.0 / 60.0) {
        clock->Advance(seconds);
        services->frameLoop().Step();
    }

    // The consent dialog shown over the window, if any.
    [[nodiscard]] quorvane::ConsentDialog* ConsentDialog() {
        for (auto* dialog : window->findChildren<quorvane::ConsentDialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
    void CloseDialogs() {
        if (window == nullptr) {
            return;
        }
        for (auto* dialog : window->findChildren<quorvane::ConsentDialog*>()) {
            dialog->Close();
        }
    }

    [[nodiscard]] QWidget& Page(const char* name) { return window->page(name); }
    template <class T = QAbstractButton>
    [[nodiscard]] T& Element(const char* path) {
        return FindByPath<T>(*window->centralWidget()->findChild<QWidget*>("Pages"), path);
    }
    [[nodiscard]] QString Text(const char* path) { return Element<QLabel>(path).text(); }
    [[nodiscard]] SettingsStore& settings() { return services->settings(); }
    [[nodiscard]] Game& game() { return window->game(); }

    // Names of the pages shown now, in scene order.
    [[nodiscard]] std::vector<std::string> ShownPages() {
        std::vector<std::string> shown;
        for (const char* name : {"LoadingPage", "TitlePage", "OptionsPage", "GameBoardPage",
                                 "HelpPage", "AchievementsPage", "StatisticsPage"}) {
            if (Page(name).isVisible()) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }

    // Analytics events as stored, oldest first: "PageLaunched {...}".
    [[nodiscard]] std::vector<std::string> Events() {
        auto& analytics = static_cast<SqliteAnalyticsService&>(services->analytics());
        (void)analytics.Flush();
        std::vector<std::string> events;
        for (const StoredEvent& event : analytics.ReadDashboardData(10000).latest) {
            events.insert(
                events.begin(),
                (event.name + " " + QString::fromUtf8(event.parametersJson)).toStdString());
        }
        return events;
    }

    QTemporaryDir folder;
    ConsentScript consent;
    RecordingAds ads;
    std::unique_ptr<AdsControl> realAds;
    ManualClock* clock = nullptr;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
};

}  // namespace quorvane
