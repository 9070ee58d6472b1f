// Ads against the real house-ads package: its loads complete on the package's worker thread and
// reach the controller through the main-thread queue; retries wait on the frame loop's manual
// clock in real time.

#include "services/ads.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <thread>

#include "platform/log.h"
#include "support/ads_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using Type = Ads::AdType;

// Each test scripts faults on the package, starts the controller, then moves the frame loop by
// hand and checks requests, log lines and view state. Tests that must watch Init itself, or that
// need several configurations, build their own controller instead of calling Start.
class AdsTest : public ::testing::Test {
  protected:
    // Returns only after the first banner and interstitial loads have finished, so a fault meant
    // for a first load has to be scripted before this call. Scripted later, it hits the next
    // request of that format.
    void Start(bool gdprApplicable = true, bool personalize = false) {
        ads = std::make_unique<Ads>(harness.package, harness.frames.loop,
                                    Ads::Config::WithTestMode(true));
        ads->Init(gdprApplicable, personalize);
        harness.Settle();
    }
    [[nodiscard]] int Requests(AdFormat format) const {
        int count = 0;
        for (const ServedRequest& r : harness.package.Requests()) {
            count += r.format == format ? 1 : 0;
        }
        return count;
    }
    // Counts lines that begin with the prefix. rfind with position 0 can match only at the start
    // of the text, so the same words further along a line are not counted.
    [[nodiscard]] int Logged(const std::string& prefix) const {
        int count = 0;
        for (const log::Line& line : logs.Lines()) {
            count += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // Real time passes; the frame loop's game time is frozen to show the retries do not use it.
    void WaitRealSeconds(double seconds) {
        // The scale stays at zero for the rest of the test. The half-second step matters too:
        // waits such as 29.5 and then 0.5 end exactly on a step, so a test can look just before
        // and just after a retry is due.
        harness.frames.loop.SetTimeScale(0.0);
        harness.frames.Advance(seconds, 0.5);
        harness.Settle();
    }
    [[nodiscard]] std::vector<std::string> InfoTexts() const {
        std::vector<std::string> texts;
        for (const log::Line& line : logs.Lines()) {
            if (line.level == log::Level::Info) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    [[nodiscard]] bool BannerOnScreen() const {
        return ads->bannerView() != nullptr && ads->bannerView()->IsVisible();
    }

    log::CaptureSink logs;
    AdsHarness harness;
    // A reference into harness.package, so it must stay declared after harness. The controller
    // below comes last and is therefore destroyed first, while the package and the frame loop it
    // was given still exist.
    AdFaultScript& faults = harness.package.FaultScript();
    std::unique_ptr<Ads> ads;
};

// Runs the four combinations of the two flags. The gdpr value follows only the first flag and the
// consent value only the second: with both false the adapters get "0" and "false", and the
// requests still ask for non-personalised adverts.
TEST_F(AdsTest, InitPassesConsentToBothAdaptersAndRequestsCarryNpaWithoutIt) {
    struct Case {
        bool gdprApplicable;
        bool personalize;
        const char* gdpr;
        const char* available;
    };
    for (const Case& c : {Case{true, false, "1", "false"}, Case{true, true, "1", "true"},
                          Case{false, true, "0", "true"}, Case{false, false, "0", "false"}}) {
        SCOPED_TRACE(std::string("gdpr ") + c.gdpr + ", consent " + c.available);
        AdsHarness fresh;
        // Failing each first load once makes every case produce a retry as well, which shows that
        // the consent choice is carried by later requests and not just by the first pair.
        fresh.package.FaultScript().FailNext(AdFormat::Interstitial, 1, "No fill");
        fresh.package.FaultScript().FailNext(AdFormat::Banner, 1, "No fill");
        Ads controller(fresh.package, fresh.frames.loop, Ads::Config::WithTestMode(true));
        controller.Init(c.gdprApplicable, c.personalize);
        fresh.Settle();
        EXPECT_TRUE(fresh.package.IosAppPauseOnBackground());
        EXPECT_EQ(
            fresh.package.MediationConsent(),
            (QMap<QString, QString>{{"gdpr", c.gdpr}, {"gdpr_consent_available", c.available}}));
        EXPECT_EQ(fresh.package.MediationPersonalizedConsent(), c.personalize);
        // The first loads, and the retries after their failures.
        controller.ShowBanner();
        // An interstitial retries by itself after 20 seconds, a banner 30 seconds after ShowBanner
        // asks for it. 31 seconds covers both, giving two first loads plus two retries, the four
        // requests expected below.
        fresh.frames.Advance(31.0, 0.5);
        fresh.Settle();
        ASSERT_EQ(fresh.package.Requests().size(), 4u);
        for (const ServedRequest& r : fresh.package.Requests()) {
            EXPECT_EQ(r.request.AsksNonPersonalized(), !c.personalize);
            EXPECT_EQ(r.request.Extras().size(), c.personalize ? 0 : 1);
        }
        // Init asks for the banner first and the interstitial second, so the first two entries can
        // be told apart by position.
        EXPECT_EQ(fresh.package.Requests()[0].unitId, "test banner");
        EXPECT_EQ(fresh.package.Requests()[1].unitId, "test interstitial");
    }
}

TEST_F(AdsTest, ProductionUnitsAreUsedOutsideTestMode) {
    ads = std::make_unique<Ads>(harness.package, harness.frames.loop, Ads::Config{});
    ads->Init(false, true);
    harness.Settle();
    ASSERT_EQ(harness.package.Requests().size(), 2u);
    EXPECT_EQ(harness.package.Requests()[0].unitId, "quorvane-banner");
    EXPECT_EQ(harness.package.Requests()[1].unitId, "quorvane-interstitial");
    EXPECT_TRUE(ads->bannerLoaded());
}

// ShowBanner before the first load only marks the wish; the load shows the banner unless a
// page has called HideBanner since.
TEST_F(AdsTest, BannerShowsWhenItsLoadCompletesIfStillWanted) {
    struct Case {
        const char* name;
        std::vector<bool> callsBeforeLoad;  // true ShowBanner, false HideBanner
        bool shown;
    };
    const Case cases[] = {
        {"no call", {}, false},
        {"shown", {true}, true},
        {"shown then hidden", {true, false}, false},
        {"hidden then shown", {false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsHarness fresh;
        // Keeps the banner request outstanding while the calls below run, so they all happen
        // before the load. The last call before completion decides: show then hide ends hidden,
        // hide then show ends visible.
        fresh.package.FaultScript().DelayNext(AdFormat::Banner, std::chrono::milliseconds(20));
        Ads controller(fresh.package, fresh.frames.loop, Ads::Config::WithTestMode(true));
        controller.Init(true, false);
        for (const bool show : c.callsBeforeLoad) {
            show ? controller.ShowBanner() : controller.HideBanner();
        }
        EXPECT_FALSE(controller.bannerLoaded());
        fresh.Settle();
        EXPECT_TRUE(controller.bannerLoaded());
        EXPECT_EQ(controller.bannerView()->IsVisible(), c.shown);
    }
}

TEST_F(AdsTest, FailedBannerRetriesOnlyWhenShownAndOnlyOnceDuringTheWait) {
    faults.FailNext(AdFormat::Banner, 1, "No fill");
    Start();
    EXPECT_TRUE(ads->bannerLoadFailed());
    EXPECT_TRUE(logs.Contains(log::Level::Info, "QV: HandleOnBannerLoadFailed: No fill"));
    // Twice the retry wait passes with no new request: unlike an interstitial, a failed banner
    // does not schedule its own retry.
    WaitRealSeconds(60);
    EXPECT_EQ(Requests(AdFormat::Banner), 1) << "no retry until a page asks for the banner";

    ads->ShowBanner();
    EXPECT_TRUE(logs.Contains(log::Level::Info, "QV: Retrying load - 0"));
    // The first ShowBanner has already started the 30 second wait. Hiding and showing again during
    // it must neither start a second wait nor use up another retry, so the log count and the retry
    // count both stay at 1.
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowBanner();
    EXPECT_EQ(Logged("QV: Retrying load - "), 1);
    EXPECT_EQ(ads->bannerRetries(), 1);
    WaitRealSeconds(29.5);
    EXPECT_EQ(Requests(AdFormat::Banner), 1);
    WaitRealSeconds(0.5);
    EXPECT_TRUE(logs.Contains(log::Level::Info, "QV: RetryAdLoad"));
    EXPECT_EQ(Requests(AdFormat::Banner), 2);
    EXPECT_TRUE(ads->bannerLoaded());
    // A successful load sets the count back to zero, so a later failure has the full number of
    // retries again.
    EXPECT_EQ(ads->bannerRetries(), 0);
    EXPECT_TRUE(BannerOnScreen());
}

TEST_F(AdsTest, AfterFiveFailedRetriesShowBannerOnlyLogs) {
    // Six failures are the first load plus five retries. The log numbers the retries from zero, so
    // the loop sees 0 to 4, and each pass must call ShowBanner because nothing else starts a
    // banner retry.
    faults.FailNext(AdFormat::Banner, 6, "No fill");
    Start();
    for (int retry = 0; retry < 5; ++retry) {
        ads->ShowBanner();
        EXPECT_TRUE(
            logs.Contains(log::Level::Info, "QV: Retrying load - " + std::to_string(retry)));
        WaitRealSeconds(30);
        EXPECT_TRUE(ads->bannerLoadFailed());
    }
    EXPECT_EQ(Requests(AdFormat::Banner), 6);
    logs.Clear();
    ads->HideBanner();
    ads->ShowBanner();
    WaitRealSeconds(120);
    // The full list is compared, so an extra "Retrying load" line would fail here. The wish to
    // show the banner is still recorded, though no further request follows.
    EXPECT_EQ(InfoTexts(),
              (std::vector<std::string>{"QV: HideBanner: False", "QV: ShowBanner: False"}));
    EXPECT_TRUE(ads->bannerPageInForeground());
    EXPECT_EQ(Requests(AdFormat::Banner), 6);
    EXPECT_FALSE(BannerOnScreen());
}

TEST_F(AdsTest, InterstitialShownClosedAndReplaced) {
    Start();
    InterstitialAd* first = ads->interView();
    ASSERT_NE(first, nullptr);
    ads->ShowInterstitial();
    EXPECT_TRUE(logs.Contains(log::Level::Info, "ShowInterstitial: True"));
    ASSERT_TRUE(first->IsShowing());
    QPushButton* close = first->Widget()->CloseButton();
    ASSERT_TRUE(Tap(*close));
    // Closing the advert starts the next request, and settling lets that load finish. Only then
    // can the controller hold a new, loaded interstitial that is ready to be shown.
    harness.Settle();
    EXPECT_TRUE(logs.Contains(log::Level::Info, "HandleOnInterstitialClosed: Loading next ad"));
    EXPECT_NE(ads->interView(), first);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(ads->interView()->IsLoaded());
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->interView()->IsShowing());
}

TEST_F(AdsTest, TenFailedInterstitialRetriesAndThenNothing) {
    // Eleven failures are the first load plus ten retries.
    faults.FailNext(AdFormat::Interstitial, 11, "No fill");
    Start();
    for (int retry = 1; retry <= 10; ++retry) {
        // The count goes up when a failure is handled, not when the retry is sent, so it is
        // already 1 before the first retry. At 19.5 seconds the request total still equals retry;
        // the last half second adds one, ending at 11 after the tenth pass.
        EXPECT_EQ(ads->interRetries(), retry);
        WaitRealSeconds(19.5);
        EXPECT_EQ(Requests(AdFormat::Interstitial), retry) << "waits 20 seconds";
        WaitRealSeconds(0.5);
    }
    EXPECT_EQ(Requests(AdFormat::Interstitial), 11);
    WaitRealSeconds(200);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 11);
    EXPECT_EQ(Logged("QV: HandleOnInterstitialLoadFailed: No fill"), 11);
    logs.Clear();
    ads->ShowInterstitial();
    // With the retries used up, asking for the advert logs one line and neither shows anything nor
    // starts a new load.
    EXPECT_EQ(InfoTexts(), std::vector<std::string>{"ShowInterstitial: False"});
    EXPECT_FALSE(ads->interView()->IsShowing());
    EXPECT_EQ(Requests(AdFormat::Interstitial), 11);
}

TEST_F(AdsTest, BeforeInitialisationCompletesHideAndShowInterstitialOnlyLog) {
    // Init is deliberately not called, so there is no request and no view. The calls must cope
    // with that and leave only their log lines.
    ads = std::make_unique<Ads>(harness.package, harness.frames.loop,
                                Ads::Config::WithTestMode(true));
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowInterstitial();
    EXPECT_EQ(InfoTexts(),
              (std::vector<std::string>{"QV: ShowBanner: False", "QV: HideBanner: False",
                                        "ShowInterstitial: False"}));
    EXPECT_FALSE(ads->bannerPageInForeground());
    EXPECT_TRUE(harness.package.Requests().empty());
}

// Reports reach the controller's state only on the main thread, at the next frame.
TEST_F(AdsTest, HandlersHandTheirWorkToTheMainThread) {
    Start();
    std::thread package([&] {
        ads->HandleOnBannerLoadFailed("from the package");
        ads->HandleOnInterstitialLoadFailed("from the package");
    });
    package.join();
    EXPECT_TRUE(ads->bannerLoaded());
    EXPECT_EQ(ads->interRetries(), 0);
    EXPECT_EQ(Logged("QV: HandleOnBannerLoadFailed"), 0);
    // One frame runs the queued work: the loaded banner becomes a failed one and the interstitial
    // count goes from 0 to 1.
    harness.frames.Frame();
    EXPECT_FALSE(ads->bannerLoaded());
    EXPECT_TRUE(ads->bannerLoadFailed());
    EXPECT_EQ(ads->interRetries(), 1);
    EXPECT_EQ(Logged("QV: HandleOnBannerLoadFailed: from the package"), 1);
}

TEST_F(AdsTest, BannerGoesWithTheComponentAndLateReportsFindNothing) {
    Start();
    ads->ShowBanner();
    ASSERT_TRUE(BannerOnScreen());
    // A QPointer becomes null when its widget is deleted, so the check after the reset can tell a
    // deleted banner from a hidden one.
    QPointer<QWidget> banner = ads->bannerView()->Widget();
    faults.DelayNext(AdFormat::Interstitial, std::chrono::milliseconds(30));
    ads->ShowInterstitial();
    ads->interView()->Close();  // the next request is queued and then loads late
    harness.frames.Frame();
    // Destroys the controller while the delayed interstitial request is still outstanding. Its
    // report arrives during the Settle below and must find no controller to work on, which the
    // empty log confirms.
    ads.reset();
    EXPECT_TRUE(banner.isNull());
    EXPECT_EQ(harness.window.contentsMargins().bottom(), 0);
    logs.Clear();
    harness.Settle();
    EXPECT_TRUE(logs.Lines().empty());
}

}  // namespace
}  // namespace quorvane
