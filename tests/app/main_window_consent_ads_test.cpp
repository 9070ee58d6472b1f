// The window as the player meets the consent dialog and the adverts: the "Privacy" control opens
// the dialog over the game, a new game shows the banner once the adverts have loaded.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "app/main_window.h"
#include "support/tap.h"
#include "support/test_services.h"

namespace quorvane {
namespace {

TEST(MainWindowConsentAdsTest, OpensTheConsentDialogAndShowsTheBanner) {
    TestServices services;
    MainWindow window(services.services);
    window.resize(560, 760);
    window.show();
    services.services.legal().Init();
    services.services.ads().Init(false, true);
    window.StartGame(false, Difficulty::DIFFICULTY_EASY);

    // The adverts load on the package's thread and arrive with the frames.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!services.services.ads().bannerLoaded()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        (void)services.services.houseAds().WaitUntilIdle(std::chrono::seconds(1));
        window.frameLoop().Step();
    }
    BannerView* banner = services.services.ads().bannerView();
    ASSERT_TRUE(banner->IsVisible());
    EXPECT_EQ(banner->Widget()->width(), window.width());
    QCoreApplication::processEvents();
    window.grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/main_window_banner.png"));

    auto* privacy = window.findChild<QPushButton*>("Privacy");
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(Tap(*privacy));
    ConsentDialog* dialog = services.services.consent().OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(banner->IsVisible()) << "the banner hides while the dialog is open";
    QCoreApplication::processEvents();
    window.grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/main_window_consent.png"));
    ASSERT_TRUE(Tap(*dialog->DoneButton()));
    EXPECT_TRUE(services.services.legal().isGDPRDone());
    EXPECT_EQ(services.settings().GetInt("gdpr_done", 0), 1);
}

}  // namespace
}  // namespace quorvane
