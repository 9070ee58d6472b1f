#pragma once
// The whole application on the offscreen platform, as a person meets it: the real window and
// pages, the SQLite settings and analytics stores in a temporary folder that survives
// Restart(), and a manual clock for the frame loop. Only what cannot run here is replaced:
// the advertising network (RecordingAds) and the device's region (ScriptedConsent).

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/main_window.h"
#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "play/game.h"
#include "shell/advert_control.h"
#include "shell/consent_control.h"
#include "shell/loading_controller.h"

namespace quorvane {

struct RecordingAds final : AdvertControl {
    void Init(bool gdprApplicable, bool personalize) override {
        calls.push_back(std::string("Init(") + (gdprApplicable ? "true" : "false") + ", " +
                        (personalize ? "true" : "false") + ")");
    }
    void ShowBanner() override { calls.emplace_back("ShowBanner"); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    void ShowInterstitial() override { calls.emplace_back("ShowInterstitial"); }
    std::vector<std::string> calls;
};

// A region where the law does or does not apply, and a dialog the test closes by hand.
struct ConsentScript {
    bool regionApplies = false;
    bool personalizeChosen = true;
    int regionQueries = 0;
    std::uint64_t queryFrame = 0;
    std::vector<QString> statusAtCall;  // the loading status at Init and at the query
    int dialogsShown = 0;
};

class ScriptedConsent final : public ConsentControl {
  public:
    ScriptedConsent(ConsentScript& script, SettingsStore& store, FrameLoop& loop,
                    LoadingController& loading)
        : script_(script), store_(store), loop_(loop), loading_(loading) {}
    void Init() override {
        script_.statusAtCall.push_back(loading_.Status());
        done_ = store_.HasKey("gdpr_done");
    }
    [[nodiscard]] bool isGDPRDone() const override { return done_; }
    [[nodiscard]] bool isGDPRApplicable() override {
        ++script_.regionQueries;
        script_.queryFrame = loop_.FrameCount();
        script_.statusAtCall.push_back(loading_.Status());
        return script_.regionApplies;
    }
    [[nodiscard]] bool personalizeAds() override {
        return done_ ? script_.personalizeChosen : !script_.regionApplies;
    }
    void ShowGDPRConsentDialogAndWait() override { ++script_.dialogsShown; }

  private:
    ConsentScript& script_;
    SettingsStore& store_;
    FrameLoop& loop_;
    LoadingController& loading_;
    bool done_ = false;
};

struct StatsCall {
    Difficulty difficulty;
    bool isBlack;
    int result;
    Engine::WinMethod winMethod;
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
        services = std::make_unique<AppServices>(std::move(parts));
        ads.calls.clear();
        window = std::make_unique<MainWindow>(
            WindowServices{services->settings(), services->frameLoop(), services->tracker(), ads,
                           services->newWizard(),
                           [this] {
                               return std::make_unique<ScriptedConsent>(
                                   consent, services->settings(), services->frameLoop(),
                                   *window->page("LoadingPage").findChild<LoadingController*>());
                           },
                           [this](Difficulty d, bool black, int result, Engine::WinMethod method) {
                               statsCalls.push_back({d, black, result, method});
                           },
                           [] { return StatisticsTotals{}; }});
        window->SetAchievementsContent(new QLabel("achievement list"), [this] { ++introsShown; });
        window->resize(560, 800);
        window->show();
    }

    void Stop() {
        window.reset();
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
    std::vector<StatsCall> statsCalls;
    int introsShown = 0;
    ManualClock* clock = nullptr;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
};

}  // namespace quorvane
