#pragma once
// The advert controller: a banner at the bottom of the pages that want one and a full-window
// interstitial when the navigation asks, from the house-ads package, with the user's consent.
//
// Init hands consent to the package and initialises it; once that completes one banner and one
// interstitial are requested. A failed banner is retried (after 30 s of real time) only when a
// page asks for the banner, at most 5 times in a row; a failed interstitial is retried after
// 20 s, at most 10 times in a row; a closed interstitial is replaced by a new one. Without
// consent to personalised adverts every request carries "npa" = "1".
//
// The package reports on its worker thread; every handler hands its work to the main thread
// through the package's run-on-main-thread facility, so all state below is main-thread only.
// Before initialisation completes HideBanner only clears the foreground flag and
// ShowInterstitial only logs. The package and the frame loop must outlive the controller; the
// banner goes with it.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/ads/house_ads.h"
#include "platform/frame_loop.h"
#include "platform/routine.h"

namespace quorvane {

class Ads final : public QObject {
    Q_OBJECT

  public:
    enum class AdType { BANNER = 0, INTERSTITIAL = 1 };

    static constexpr int MAX_INTER_RETRIES = 10;
    static constexpr int INTER_RETRY_WAIT_SECONDS = 20;
    static constexpr int MAX_BANNER_RETRIES = 5;
    static constexpr int BANNER_RETRY_WAIT_SECONDS = 30;

    // The house-ads package's published test units; the iOS pair is kept for completeness.
    static constexpr const char* ANDROID_TEST_BANNER_UNIT = kTestBannerUnit;
    static constexpr const char* ANDROID_TEST_INTER_UNIT = kTestInterstitialUnit;
    static constexpr const char* IOS_TEST_BANNER_UNIT = kTestBannerUnit;
    static constexpr const char* IOS_TEST_INTER_UNIT = kTestInterstitialUnit;

    struct Config {
        bool testMode = false;
        QString androidBannerAdUnitId = QStringLiteral("quorvane-banner");
        QString iosBannerAdUnitId;  // not used by this build
        QString androidInterAdUnitId = QStringLiteral("quorvane-interstitial");

        [[nodiscard]] static Config WithTestMode(bool testMode) {
            Config config;
            config.testMode = testMode;
            return config;
        }
    };

    Ads(HouseAds& package, FrameLoop& loop, Config config, QObject* parent = nullptr);
    ~Ads() override;

    void Init(bool gdprApplicable, bool personalize);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();

    // Bound to the package's events; callable from any thread.
    void HandleInitCompleteAction(const AdsInitializationStatus& status);
    void HandleOnBannerLoaded();
    void HandleOnBannerLoadFailed(const QString& message);
    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialLoadFailed(const QString& message);
    void HandleOnInterstitialClosed();

    // State, for the navigation's tests and diagnostics.
    [[nodiscard]] bool bannerLoaded() const { return bannerLoaded_; }
    [[nodiscard]] bool bannerPageInForeground() const { return bannerPageInForeground_; }
    [[nodiscard]] bool bannerLoading() const { return bannerLoading_; }
    [[nodiscard]] bool bannerLoadFailed() const { return bannerLoadFailed_; }
    [[nodiscard]] int bannerRetries() const { return bannerRetries_; }
    [[nodiscard]] int interRetries() const { return interRetries_; }
    [[nodiscard]] bool personalize() const { return personalize_; }
    [[nodiscard]] BannerView* bannerView() const { return bannerView_.get(); }
    [[nodiscard]] InterstitialAd* interView() const { return interView_.get(); }
    [[nodiscard]] const Config& config() const { return config_; }

  private:
    void RequestBanner();
    void RequestInterstitial();
    void LoadAd(AdType type);
    Routine RetryAdLoad(AdType type);
    // Runs `work` on the main thread at the next frame, unless this controller is gone by then.
    void OnMainThread(std::function<void()> work);

    HouseAds& package_;
    FrameLoop& loop_;
    Config config_;
    std::unique_ptr<BannerView> bannerView_;
    std::unique_ptr<InterstitialAd> interView_;
    int interRetries_ = 0;
    bool bannerLoaded_ = false;
    bool bannerPageInForeground_ = false;
    bool bannerLoading_ = false;
    bool bannerLoadFailed_ = false;
    int bannerRetries_ = 0;
    bool personalize_ = false;
    // Checked on the main thread by the work handed over there.
    std::shared_ptr<Ads*> self_;

    // The package's initialisation callback runs on its thread: it may reach this controller
    // only through the gate, which the destructor closes (waiting for a callback under way).
    struct Gate {
        std::mutex mutex;
        bool open = true;
    };
    std::shared_ptr<Gate> initGate_;
};

[[nodiscard]] const char* AdTypeName(Ads::AdType type);

}  // namespace quorvane
