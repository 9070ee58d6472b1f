/*
 * Drives the house-ads package: requests one banner and one interstitial once initialisation
 * completes, then shows, hides, retries or replaces them. Package events arrive on a worker
 * thread, and the handlers pass their work through OnMainThread, where the flags and retry
 * counters change. ShowBanner reads the flags the banner handlers left behind to choose between
 * showing, retrying and doing nothing. Init must come first, since no ad object exists until its
 * completion callback has been processed.
 */
#include "services/ads.h"

#include "platform/log.h"

namespace quorvane {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

const char* AdTypeName(Ads::AdType type) {
    return type == Ads::AdType::BANNER ? "BANNER" : "INTERSTITIAL";
}

Ads::Ads(HouseAds& package, FrameLoop& loop, Config config, QObject* parent)
    : QObject(parent),
      package_(package),
      loop_(loop),
      config_(std::move(config)),
      self_(std::make_shared<Ads*>(this)),
      initGate_(std::make_shared<Gate>()) {}

// Everything that may call in from the package's thread is silenced first; work already handed
// to the main thread finds the controller gone. The interstitial's reports are silenced too, so
// that none reaches a controller being destroyed.
Ads::~Ads() {
    {
        std::lock_guard lock(initGate_->mutex);
        initGate_->open = false;
    }
    if (bannerView_) {
        bannerView_->Destroy();
    }
    if (interView_) {
        interView_->Destroy();
    }
}

void Ads::OnMainThread(std::function<void()> work) {
    // The work captures a raw `this`, so the weak pointer is tested first. Test and work run
    // together on the main thread, so a controller destroyed there cannot vanish between them.
    package_.RunOnMainThread([weak = std::weak_ptr<Ads*>(self_), work = std::move(work)] {
        if (weak.lock()) {
            work();
        }
    });
}

void Ads::Init(bool gdprApplicable, bool personalize) {
    // Stored before initialisation starts, because LoadAd reads it for the requests that
    // completion sets off.
    personalize_ = personalize;
    package_.SetIosAppPauseOnBackground(true);
    // The callback owns a share of the gate, so the mutex still exists if the report comes after
    // the controller is gone. `this` is touched only under the lock with the gate open.
    package_.Initialize([this, gate = initGate_](const AdsInitializationStatus& status) {
        std::lock_guard lock(gate->mutex);
        if (gate->open) {
            HandleInitCompleteAction(status);
        }
    });
    package_.SetMediationConsent({{"gdpr", gdprApplicable ? "1" : "0"},
                                  {"gdpr_consent_available", personalize ? "true" : "false"}});
    package_.SetMediationPersonalizedConsent(personalize);
}

// Runs under the gate's lock, which the destructor also takes, so it only queues the requests.
void Ads::HandleInitCompleteAction(const AdsInitializationStatus&) {
    OnMainThread([this] {
        RequestBanner();
        RequestInterstitial();
    });
}

void Ads::RequestBanner() {
    const QString unit = config_.testMode ? QString::fromLatin1(ANDROID_TEST_BANNER_UNIT)
                                          : config_.androidBannerAdUnitId;
    // The replacement is created before the assignment releases the old object, so the old view is
    // destroyed explicitly first.
    if (bannerView_) {
        bannerView_->Destroy();
    }
    bannerView_ = package_.CreateBanner(unit, kStandardBannerSize, AdPosition::Bottom);
    // Handlers are attached before LoadAd so that no report of this load is missed.
    bannerView_->SetOnBannerAdLoaded([this] { HandleOnBannerLoaded(); });
    bannerView_->SetOnBannerAdLoadFailed(
        [this](const QString& message) { HandleOnBannerLoadFailed(message); });
    LoadAd(AdType::BANNER);
}

void Ads::RequestInterstitial() {
    const QString unit = config_.testMode ? QString::fromLatin1(ANDROID_TEST_INTER_UNIT)
                                          : config_.androidInterAdUnitId;
    if (interView_) {
        interView_->Destroy();
    }
    interView_ = package_.CreateInterstitial(unit);
    interView_->SetOnAdLoaded([this] { HandleOnInterstitialLoaded(); });
    interView_->SetOnAdFailedToLoad(
        [this](const QString& message) { HandleOnInterstitialLoadFailed(message); });
    interView_->SetOnAdClosed([this] { HandleOnInterstitialClosed(); });
    LoadAd(AdType::INTERSTITIAL);
}

void Ads::LoadAd(AdType type) {
    AdRequest::Builder builder;
    // Requests are built afresh for each load, so a retry also follows the current consent.
    if (!personalize_) {
        builder.AddExtra(kNonPersonalizedExtra, QStringLiteral("1"));
    }
    const AdRequest request = builder.Build();
    if (type == AdType::INTERSTITIAL) {
        interView_->LoadAd(request);
    } else {
        bannerLoading_ = true;
        bannerView_->LoadAd(request);
    }
}

void Ads::HandleOnBannerLoaded() {
    OnMainThread([this] {
        bannerLoaded_ = true;
        bannerLoading_ = false;
        bannerLoadFailed_ = false;
        bannerRetries_ = 0;
        log::Info("QV: HandleOnBannerLoaded: True");
        // The page may have been left while the banner was loading; then it stays unshown until
        // ShowBanner finds bannerLoaded_ set.
        if (bannerPageInForeground_) {
            bannerView_->Show();
        }
    });
}

void Ads::HandleOnBannerLoadFailed(const QString& message) {
    OnMainThread([this, message] {
        log::Info("QV: HandleOnBannerLoadFailed: " + message.toStdString());
        bannerLoaded_ = false;
        bannerLoading_ = false;
        bannerLoadFailed_ = true;
    });
}

void Ads::ShowBanner() {
    log::Info(std::string("QV: ShowBanner: ") + TrueFalse(bannerLoaded_));
    bannerPageInForeground_ = true;
    if (bannerLoaded_) {
        bannerView_->Show();
        return;
    }
    // Counts 0 to 4 pass, so the fifth retry leaves 5 and later calls do nothing until a load
    // succeeds and resets the count.
    if (bannerLoadFailed_ && !bannerLoading_ && bannerRetries_ < MAX_BANNER_RETRIES) {
        log::Info("QV: Retrying load - " + std::to_string(bannerRetries_));
        // Set already here, not just in LoadAd, so that another ShowBanner during the 30 s wait
        // does not start a second retry.
        bannerLoading_ = true;
        ++bannerRetries_;
        loop_.StartRoutine(*this, RetryAdLoad(AdType::BANNER));
    }
}

void Ads::HideBanner() {
    log::Info(std::string("QV: HideBanner: ") + TrueFalse(bannerLoaded_));
    bannerPageInForeground_ = false;
    if (bannerView_) {
        bannerView_->Hide();
    }
}

void Ads::ShowInterstitial() {
    const bool loaded = interView_ && interView_->IsLoaded();
    log::Info(std::string("ShowInterstitial: ") + TrueFalse(loaded));
    if (loaded) {
        interView_->Show();
    }
}

void Ads::HandleOnInterstitialLoaded() {
    OnMainThread([this] {
        log::Info("QV: HandleOnInterstitialLoaded");
        interRetries_ = 0;
    });
}

void Ads::HandleOnInterstitialLoadFailed(const QString& message) {
    OnMainThread([this, message] {
        log::Info("QV: HandleOnInterstitialLoadFailed: " + message.toStdString());
        // Unlike the banner, a failure schedules its own retry. The tenth raises the count to 10,
        // and the next failure in a row ends the chain.
        if (interRetries_ < MAX_INTER_RETRIES) {
            ++interRetries_;
            loop_.StartRoutine(*this, RetryAdLoad(AdType::INTERSTITIAL));
        }
    });
}

// RequestInterstitial destroys the closed ad, so it is deferred rather than run inside that ad's
// own report.
void Ads::HandleOnInterstitialClosed() {
    OnMainThread([this] {
        log::Info("HandleOnInterstitialClosed: Loading next ad");
        RequestInterstitial();
    });
}

// Loads again into the existing ad object, whose handlers stay attached, so the outcome comes back
// through the same load and failure handlers.
Routine Ads::RetryAdLoad(AdType type) {
    co_await loop_.WaitRealSeconds(type == AdType::BANNER ? BANNER_RETRY_WAIT_SECONDS
                                                          : INTER_RETRY_WAIT_SECONDS);
    log::Info("QV: RetryAdLoad");
    LoadAd(type);
}

}  // namespace quorvane
