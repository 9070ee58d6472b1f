#pragma once
// Our advertising package: house adverts for the game's own features, drawn from our creatives
// and served with no network. It behaves as real ad packages do: Initialize completes, and every
// load completes, on the package's worker thread, so callers hand results to the main thread
// with RunOnMainThread (which runs the action at the next frame).
//
// Units: "test banner" and "test interstitial" serve the creative labelled "Test ad"; the
// configured production units serve the others; any other unit, or a load before
// initialisation, fails with a message. A request with "npa" = "1" gets only creatives for
// anyone; personalised ones come from the audience callback (the user's own statistics) and
// only when both mediation consent entries allow it as well. A fault script makes loads fail,
// wait or never answer, for tests.
//
// Main thread only, except the worker's reports. The host window, the poster and the audience
// callback must outlive the package; the package joins its worker when destroyed, after which
// no handler runs. Advert objects must not outlive the package.

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/ad_fault_script.h"
#include "platform/ads/ad_format.h"
#include "platform/ads/ad_load_worker.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/creative_catalog.h"
#include "platform/ads/interstitial_ad.h"

namespace quorvane {

inline constexpr char kTestBannerUnit[] = "test banner";
inline constexpr char kTestInterstitialUnit[] = "test interstitial";

struct HouseAdsUnits {
    QStringList banner{QStringLiteral("quorvane-banner")};
    QStringList interstitial{QStringLiteral("quorvane-interstitial")};
};

struct AdsInitializationStatus {
    bool ready = true;
    QString description;
};

// One load as the package received it.
struct ServedRequest {
    QString unitId;
    AdFormat format;
    AdRequest request;
};

class HouseAds {
  public:
    // Hands an action to the main thread, to run at the next frame. Callable from any thread.
    using MainThreadPoster = std::function<void(std::function<void()>)>;
    using AudienceSource = std::function<QStringList()>;

    explicit HouseAds(MainThreadPoster postToMainThread, QWidget* host = nullptr,
                      HouseAdsUnits units = {},
                      CreativeCatalog catalog = CreativeCatalog::BuiltIn());
    ~HouseAds();
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void SetHost(QWidget* host) { host_ = host; }
    [[nodiscard]] QWidget* Host() const { return host_; }

    // Recorded only: there is no iOS build.
    void SetIosAppPauseOnBackground(bool pause) { iosPauseOnBackground_ = pause; }
    [[nodiscard]] bool IosAppPauseOnBackground() const { return iosPauseOnBackground_; }

    // `onComplete` runs once, on the worker thread.
    void Initialize(std::function<void(const AdsInitializationStatus&)> onComplete);
    [[nodiscard]] bool IsInitialized() const { return initialized_.load(); }

    void RunOnMainThread(std::function<void()> action);

    // The consent entries of the two mediation adapters: a dictionary with "gdpr" ("1" when the
    // law applies) and "gdpr_consent_available" ("true" when the user agreed), and a boolean.
    void SetMediationConsent(const QMap<QString, QString>& consent) { mediationConsent_ = consent; }
    void SetMediationPersonalizedConsent(bool consent) { mediationPersonalized_ = consent; }
    [[nodiscard]] const QMap<QString, QString>& MediationConsent() const {
        return mediationConsent_;
    }
    [[nodiscard]] std::optional<bool> MediationPersonalizedConsent() const {
        return mediationPersonalized_;
    }

    // Tags describing the user (say "won_easy"); asked only for loads that may be personalised.
    void SetAudienceSource(AudienceSource source) { audience_ = std::move(source); }

    [[nodiscard]] std::unique_ptr<BannerView> CreateBanner(const QString& unitId, AdSize size,
                                                           AdPosition position);
    [[nodiscard]] std::unique_ptr<InterstitialAd> CreateInterstitial(const QString& unitId);

    [[nodiscard]] AdFaultScript& FaultScript() { return faults_; }
    [[nodiscard]] const std::vector<ServedRequest>& Requests() const { return requests_; }
    // For tests: waits until the worker has nothing left to run (loads that never answer
    // excepted); true when it got there within the timeout.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Used by the advert objects.
    void Load(const std::shared_ptr<AdSlot>& slot, const QString& unitId, AdFormat format,
              const AdRequest& request);

  private:
    [[nodiscard]] bool PersonalisationAllowed(const AdRequest& request) const;
    [[nodiscard]] std::optional<QString> UnitProblem(const QString& unitId, AdFormat format) const;

    MainThreadPoster post_;
    QPointer<QWidget> host_;
    HouseAdsUnits units_;
    CreativeCatalog catalog_;
    AdFaultScript faults_;
    AudienceSource audience_;
    QMap<QString, QString> mediationConsent_;
    std::optional<bool> mediationPersonalized_;
    std::vector<ServedRequest> requests_;
    std::uint64_t rotation_ = 0;
    bool iosPauseOnBackground_ = false;
    std::atomic<bool> initialized_{false};
    AdLoadWorker worker_;  // last: joined before anything it touches goes
};

}  // namespace quorvane
