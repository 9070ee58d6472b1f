// The house-ads package: loads completing on its worker thread, the test units, consent and
// personalisation, the fault script, and what the banner and the interstitial look like on a
// window.

#include "platform/ads/house_ads.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

#include "support/ads_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

// Builds the request of a user who has refused personalised adverts.
AdRequest NonPersonalised() {
    return AdRequest::Builder().AddExtra(kNonPersonalizedExtra, "1").Build();
}

// Collects what the ad handlers report. They run on the package's worker while the test reads on
// the main thread, hence the atomic counters. Its address is captured by the handlers, so it must
// stay in place as long as they can be called.
struct Reports {
    std::atomic<int> loaded{0};
    std::atomic<int> failed{0};
    // Starts true and can only be cleared, so one call on the main thread is remembered. It also
    // stays true when nothing was reported, so a test must check the counts as well.
    std::atomic<bool> offMainThread{true};
    QString lastFailure;  // written on the worker, read after WaitUntilIdle
    // Taken when the object is built, which therefore has to happen on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();

    void Note() {
        if (std::this_thread::get_id() == mainThread) {
            offMainThread = false;
        }
    }
    void Watch(BannerView& banner) {
        banner.SetOnBannerAdLoaded([this] {
            Note();
            ++loaded;
        });
        banner.SetOnBannerAdLoadFailed([this](const QString& message) {
            Note();
            // Stored before the counter is raised, so whoever sees the new count also sees its
            // message.
            lastFailure = message;
            ++failed;
        });
    }
    void Watch(InterstitialAd& inter) {
        inter.SetOnAdLoaded([this] {
            Note();
            ++loaded;
        });
        inter.SetOnAdFailedToLoad([this](const QString& message) {
            Note();
            lastFailure = message;
            ++failed;
        });
    }
};

class HouseAdsTest : public ::testing::Test {
  protected:
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    void Initialize() {
        std::atomic<bool> offMain{false};
        const auto main = std::this_thread::get_id();
        ads.package.Initialize([&](const AdsInitializationStatus& status) {
            // Combines both conditions: the flag is set only if the callback came on another
            // thread and reported the package ready.
            offMain = std::this_thread::get_id() != main && status.ready;
        });
        // The callback writes to a local variable, so it must have run before this function
        // returns.
        ads.Settle();
        ASSERT_TRUE(ads.package.IsInitialized());
        ASSERT_TRUE(offMain) << "initialisation completes on the worker thread";
    }
    // Attaches the handlers before the caller can load, so that no result is missed. The caller
    // owns the banner.
    std::unique_ptr<BannerView> Banner(const QString& unit = kTestBannerUnit) {
        auto banner = ads.package.CreateBanner(unit, kStandardBannerSize, AdPosition::Bottom);
        reports.Watch(*banner);
        return banner;
    }

    AdsHarness ads;
    Reports reports;
};

TEST_F(HouseAdsTest, LoadsCompleteOnTheWorkerThreadAndTestUnitsServeTheTestAd) {
    Initialize();
    auto banner = Banner();
    auto inter = ads.package.CreateInterstitial(kTestInterstitialUnit);
    reports.Watch(*inter);
    banner->LoadAd(AdRequest());
    inter->LoadAd(AdRequest());
    ads.Settle();

    // Banner and interstitial report to the same counter, so 2 means one load each.
    EXPECT_EQ(reports.loaded, 2);
    EXPECT_TRUE(reports.offMainThread);
    banner->Show();
    ASSERT_TRUE(banner->ShownCreative());
    EXPECT_EQ(banner->ShownCreative()->label, "Test ad");
    EXPECT_TRUE(banner->ShownCreative()->test);
    inter->Show();
    ASSERT_TRUE(inter->ShownCreative());
    EXPECT_EQ(inter->ShownCreative()->label, "Test ad");
}

TEST_F(HouseAdsTest, LoadsThatCannotBeServedFailWithAMessage) {
    // Loaded on purpose before Initialize, to get the failure that every load meets until the
    // package is ready.
    auto early = Banner();
    early->LoadAd(AdRequest());
    ads.Settle();
    EXPECT_EQ(reports.failed, 1);
    EXPECT_EQ(reports.lastFailure, "The ads package is not initialised");

    Initialize();
    struct Case {
        QString unit;
        QString message;
    };
    // The second unit does exist, but for interstitials. It must be refused as a banner, which
    // shows that units are looked up by format.
    for (const Case& c : {Case{"no such unit", "No banner unit \"no such unit\""},
                          Case{kTestInterstitialUnit, "No banner unit \"test interstitial\""}}) {
        auto banner = Banner(c.unit);
        banner->LoadAd(AdRequest());
        ads.Settle();
        EXPECT_EQ(reports.lastFailure, c.message);
        EXPECT_FALSE(banner->IsLoaded());
    }
    // Covers the early load and both unknown units together, since the counter is never reset.
    EXPECT_EQ(reports.loaded, 0);
}

// Personalised creatives only when the request, both mediation entries and the audience allow.
TEST_F(HouseAdsTest, PersonalisedCreativesNeedEveryConsent) {
    Initialize();
    int audienceAsked = 0;
    // Counts how often the package asks for the user's audience, which lets the test prove that it
    // does not ask without consent.
    ads.package.SetAudienceSource([&] {
        ++audienceAsked;
        return QStringList{"won_easy"};
    });
    struct Case {
        const char* name;
        bool npa;
        QMap<QString, QString> mediation;
        bool mediationFlag;
        bool personalised;
    };
    // The three maps separate the two entries: missing consent blocks personalisation only where
    // the law applies. So the map with "gdpr" 0 and no consent still allows it, while the one with
    // "gdpr" 1 and no consent does not.
    const QMap<QString, QString> lawNoConsent{{"gdpr", "1"}, {"gdpr_consent_available", "false"}};
    const QMap<QString, QString> lawConsent{{"gdpr", "1"}, {"gdpr_consent_available", "true"}};
    const QMap<QString, QString> noLaw{{"gdpr", "0"}, {"gdpr_consent_available", "false"}};
    // The first three cases each withdraw one permission and leave the others granted, so each
    // refusal has a single cause. The last two grant everything in the two possible ways.
    const Case cases[] = {
        {"npa asked", true, lawConsent, true, false},
        {"law applies, no consent", false, lawNoConsent, true, false},
        {"second adapter says no", false, lawConsent, false, false},
        {"consent given", false, lawConsent, true, true},
        {"law does not apply", false, noLaw, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.package.SetMediationConsent(c.mediation);
        ads.package.SetMediationPersonalizedConsent(c.mediationFlag);
        // The counter runs on through all cases, so each one compares with its value at the start.
        const int askedBefore = audienceAsked;
        // Every banner in the rotation, so that a wrong pick cannot hide behind the order.
        for (int i = 0; i < 4; ++i) {
            auto banner = Banner("quorvane-banner");
            banner->LoadAd(c.npa ? NonPersonalised() : AdRequest());
            ads.Settle();
            banner->Show();
            ASSERT_TRUE(banner->ShownCreative());
            EXPECT_EQ(banner->ShownCreative()->Personalised(), c.personalised)
                << banner->ShownCreative()->id.toStdString();
        }
        // Asks only whether the count rose during the four loads, not how often.
        EXPECT_EQ(audienceAsked > askedBefore, c.personalised)
            << "the user's statistics are read only for personalised adverts";
    }
}

TEST_F(HouseAdsTest, FaultScriptFailsDelaysAndSilencesLoads) {
    Initialize();
    // The script covers four loads: two fail, one stays silent and one comes late. The fifth is
    // served normally. That gives 2 failures, 2 loads and 1 without a report.
    ads.package.FaultScript().FailNext(AdFormat::Banner, 2, "No fill");
    ads.package.FaultScript().NeverAnswerNext(AdFormat::Banner);
    ads.package.FaultScript().DelayNext(AdFormat::Banner, 30ms);
    auto banner = Banner();
    for (int i = 0; i < 5; ++i) {
        banner->LoadAd(AdRequest());
    }
    ads.Settle();
    EXPECT_EQ(reports.failed, 2);
    EXPECT_EQ(reports.lastFailure, "No fill");
    EXPECT_EQ(reports.loaded, 2) << "the never-answered load reports nothing";
    // Requests are recorded whatever becomes of them, so the silent one is counted here too.
    EXPECT_EQ(ads.package.Requests().size(), 5u);
    EXPECT_EQ(ads.package.FaultScript().Remaining(AdFormat::Banner), 0u);
}

// A load still waiting on the worker is dropped with the package; its handler never runs.
TEST(HouseAdsLifetimeTest, DestroyingThePackageStopsItsWorkerAtOnce) {
    // The queue and the counter are declared outside the block because the package and the handler
    // refer to them and must not outlive them.
    MainThreadQueue queue;
    std::atomic<int> reports{0};
    {
        HouseAds package([&](std::function<void()> action) { queue.Post(std::move(action)); });
        package.Initialize({});
        // Without this the load could fail at once as not initialised, and nothing would be left
        // pending.
        ASSERT_TRUE(package.WaitUntilIdle(10s));
        package.FaultScript().DelayNext(AdFormat::Interstitial, std::chrono::hours(1));
        auto inter = package.CreateInterstitial(kTestInterstitialUnit);
        inter->SetOnAdLoaded([&] { ++reports; });
        inter->LoadAd(AdRequest());
        // Proves that the load is still waiting when the package is destroyed. With a delay of an
        // hour, a destructor that waited for it would hang the test.
        EXPECT_FALSE(package.WaitUntilIdle(20ms));
        // The ad goes before its package, while its load is still with the worker.
        inter.reset();
    }
    EXPECT_EQ(reports, 0);
}

TEST_F(HouseAdsTest, BannerIsDockedAtTheBottomAtTheWindowsWidthAndMakesRoom) {
    Initialize();
    auto banner = Banner();
    banner->LoadAd(AdRequest());
    ads.Settle();
    EXPECT_FALSE(banner->IsVisible()) << "a loaded banner waits for Show";
    banner->Show();
    BannerWidget* widget = banner->Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->accessibleName(), "Advertisement");
    // The height keeps the 320 by 50 shape in whole pixels: at width 360 it is 18000 / 320 = 56,
    // at 960 it is 150. The banner is not shown again between sizes, so it must follow the window
    // by itself.
    for (const QSize size : {QSize(360, 640), QSize(960, 700)}) {
        ads.window.resize(size);
        const int height = size.width() * 50 / 320;
        EXPECT_EQ(widget->geometry(), QRect(0, size.height() - height, size.width(), height));
        // The margin equals the banner's height, which keeps the window's layout clear of it.
        EXPECT_EQ(ads.window.contentsMargins().bottom(), height);
    }
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(ads.window.contentsMargins().bottom(), 0);
    // Shown again first, so that Destroy has a margin in use to give back.
    banner->Show();
    banner->Destroy();
    EXPECT_EQ(banner->Widget(), nullptr);
    EXPECT_EQ(ads.window.contentsMargins().bottom(), 0);
}

TEST_F(HouseAdsTest, InterstitialCoversTheWindowUntilItsCloseControlIsTapped) {
    Initialize();
    // Stands for the page under the advert. The window owns it as its parent.
    auto* beneath = new QPushButton("Beneath", &ads.window);
    beneath->setGeometry(100, 300, 160, 40);
    beneath->show();
    int beneathClicks = 0;
    QObject::connect(beneath, &QPushButton::clicked, [&] { ++beneathClicks; });

    auto inter = ads.package.CreateInterstitial(kTestInterstitialUnit);
    reports.Watch(*inter);
    int closed = 0;
    inter->SetOnAdClosed([&] { ++closed; });
    inter->Show();
    EXPECT_FALSE(inter->IsShowing()) << "nothing to show before a load";
    inter->LoadAd(AdRequest());
    ads.Settle();
    ASSERT_TRUE(inter->IsLoaded());
    // A widget has keyboard focus only in the active window, and the close control's focus is
    // checked below.
    QApplication::setActiveWindow(&ads.window);
    inter->Show();
    EXPECT_FALSE(inter->IsLoaded()) << "an interstitial shows once";

    InterstitialWidget* widget = inter->Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->accessibleName(), "Advertisement, full screen");
    EXPECT_EQ(widget->geometry(), ads.window.rect());
    // A tap where the button lies lands on the advert.
    QWidget* tapped = ads.window.childAt(beneath->geometry().center());
    ASSERT_NE(tapped, nullptr);
    EXPECT_TRUE(tapped == widget || widget->isAncestorOf(tapped));
    // The click position is given in the window's coordinates and must be converted to those of
    // the widget hit.
    QTest::mouseClick(tapped, Qt::LeftButton, Qt::NoModifier,
                      tapped->mapFrom(&ads.window, beneath->geometry().center()));
    EXPECT_EQ(beneathClicks, 0);
    QPushButton* close = widget->CloseButton();
    EXPECT_EQ(close->accessibleName(), "Close advertisement");
    EXPECT_TRUE(close->hasFocus());

    ASSERT_TRUE(Tap(*close));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(widget->isVisible());
    // The same button that the advert shielded works again, so the closed advert no longer takes
    // the input.
    ASSERT_TRUE(Tap(*beneath));
    EXPECT_EQ(beneathClicks, 1);
}

}  // namespace
}  // namespace quorvane
