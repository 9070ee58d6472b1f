// Renders of the consent dialog, the banner and the interstitial over a stand-in page, for a
// person to look at: PNGs in the build folder (tests/services/*.png).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/memory_settings_store.h"
#include "platform/network/manual_reachability.h"
#include "services/ads.h"
#include "services/legal_crap.h"
#include "support/ads_harness.h"

namespace quorvane {
namespace {

// The labels and the layout are parented to the window, which deletes them with itself. The
// stretch of 1 gives the body label the spare height, so the title stays at the top at each window
// size.
void FillWithPage(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel("Quorvane", &window);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* body = new QLabel("Play · Options · Help · Achievements", &window);
    body->setAlignment(Qt::AlignCenter);
    layout->addWidget(body, 1);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xdc, 0xc4));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

// The ASSERT macros return from this helper only, not from the calling test. A picture that cannot
// be saved is recorded as a failure and the remaining ones are still attempted.
void Save(QWidget& window, const char* name) {
    // Lay out what is pending, as the event loop would before the next paint.
    QCoreApplication::processEvents();
    // The directory macro must expand to a string literal, since it is joined to the slash at
    // compile time. Qt takes the image format from the .png ending of the name.
    const QString path = QStringLiteral(QUORVANE_SCREENSHOT_DIR "/") + name;
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

TEST(ConsentAdsScreenshotTest, ConsentDialogAtTwoWindowSizes) {
    QTemporaryDir folder;
    QWidget window;
    FillWithPage(window);
    MemorySettingsStore settings;
    ConsentPackage consent(settings, &window);
    ManualReachability reachability;
    // The empty argument stands where a dashboard fetcher would go; the dialog is only rendered
    // here and its buttons are not pressed.
    LegalCrap legal(settings, consent, reachability, {},
                    LegalCrapConfig::LoadDefault(folder.path()));
    for (const auto& [size, name] : {std::pair{QSize(420, 760), "consent_dialog_phone.png"},
                                     std::pair{QSize(1024, 768), "consent_dialog_wide.png"}}) {
        window.resize(size);
        window.show();
        legal.ShowGDPRConsentDialogAndWait();
        ASSERT_NE(consent.OpenDialog(), nullptr);
        Save(window, name);
    }
}

TEST(ConsentAdsScreenshotTest, BannerAndInterstitialFromTheTestUnitsAndHouseUnits) {
    // Each pass has its own harness, window and controller, so nothing from the test units shows
    // up in the house pictures.
    for (const bool testMode : {true, false}) {
        AdsHarness harness;
        FillWithPage(harness.window);
        harness.window.resize(420, 760);
        Ads ads(harness.package, harness.frames.loop, Ads::Config::WithTestMode(testMode));
        ads.Init(false, true);
        // The first loads must finish here, or ShowBanner would only record the wish and the
        // visibility check would fail.
        harness.Settle();
        ads.ShowBanner();
        ASSERT_TRUE(ads.bannerView()->IsVisible());
        // Saved before the interstitial is asked for, so this picture has the banner without it.
        Save(harness.window, testMode ? "banner_test_unit.png" : "banner_house.png");
        ads.ShowInterstitial();
        ASSERT_TRUE(ads.interView()->IsShowing());
        Save(harness.window, testMode ? "interstitial_test_unit.png" : "interstitial_house.png");
    }
}

}  // namespace
}  // namespace quorvane
