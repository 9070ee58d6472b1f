// The start-up sequence on a first run in a region where consent is required, in one where it
// is not, and on a later run.

#include <gtest/gtest.h>

#include <QPushButton>

#include "app_harness.h"
#include "platform/log.h"
#include "shell/navigator.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using Strings = std::vector<std::string>;

TEST(StartUpTest, FirstRunInAConsentRegionQueriesAfterTheStatusIsDrawnAndShowsTheDialog) {
    log::CaptureSink log;
    ConsentScript inTheRegion;
    inTheRegion.region = "DE";
    AppHarness app(inTheRegion);

    // Up to its one wait: the loading page over the title page, the region not yet asked.
    EXPECT_EQ(app.ShownPages(), (Strings{"LoadingPage", "TitlePage"}));
    EXPECT_EQ(app.Text("LoadingPage/LoadingStatus"),
              "Determining your region (might take a couple of moments)");
    EXPECT_EQ(app.consent.regionQueries, 0);
    const std::uint64_t frameOfTheStatus = app.services->frameLoop().FrameCount();

    app.Frame();
    EXPECT_EQ(app.consent.regionQueries, 1);
    EXPECT_EQ(app.consent.queryFrame, frameOfTheStatus + 1);
    EXPECT_EQ(app.consent.statusAtCall,
              (std::vector<QString>{"Initializing",
                                    "Determining your region (might take a couple of moments)"}));
    EXPECT_EQ(app.consent.dialogsShown, 1);
    ASSERT_NE(app.ConsentDialog(), nullptr);
    EXPECT_EQ(app.ShownPages(), (Strings{"TitlePage"}));  // under the dialog
    EXPECT_FALSE(app.services->ads().personalize());
    EXPECT_EQ(app.ads.calls, (Strings{"Init(true, false)"}));
    EXPECT_TRUE(log.Contains(log::Level::Info, "GDPR done: False"));
    EXPECT_TRUE(log.Contains(log::Level::Info, "GDPR applicable: True"));
    EXPECT_TRUE(log.Contains(log::Level::Info, "GDPR applicable, showing consent"));

    app.Frame();  // the title page applies its flags on the next frame
    EXPECT_TRUE(app.Element("TitlePage/Legal").isVisible());
    EXPECT_FALSE(app.Element("TitlePage/Resume").isVisible());
    EXPECT_FALSE(app.Element<QLabel>("TitlePage/Status").isVisible());

    Tap(*app.ConsentDialog()->DoneButton());
    EXPECT_TRUE(app.settings().HasKey("gdpr_done"));
}

TEST(StartUpTest, FirstRunOutsideAConsentRegionStartsPersonalisedAdvertsWithoutADialog) {
    AppHarness app;
    app.Frame();
    app.Frame();
    EXPECT_EQ(app.consent.regionQueries, 1);
    EXPECT_EQ(app.consent.dialogsShown, 0);
    EXPECT_EQ(app.ConsentDialog(), nullptr);
    EXPECT_EQ(app.ads.calls, (Strings{"Init(false, true)"}));
    EXPECT_EQ(app.ShownPages(), (Strings{"TitlePage"}));
    EXPECT_FALSE(app.Element("TitlePage/Legal").isVisible());
    EXPECT_TRUE(app.window->navigator().StartUpFinished());
}

TEST(StartUpTest, LaterRunAfterTheDialogWasClosedNeitherAsksTheRegionNorWaits) {
    AppHarness app;
    app.consent.region = "DE";
    app.settings().SetInt("gdpr_done", 1);
    app.settings().SetInt("consent_personalize_ads", 1);  // the dialog's choice: no
    ASSERT_TRUE(app.settings().Save());
    app.Restart();

    EXPECT_TRUE(app.window->navigator().StartUpFinished());  // within show(), no frame needed
    EXPECT_EQ(app.consent.regionQueries, 0);
    EXPECT_EQ(app.consent.dialogsShown, 0);
    EXPECT_EQ(app.ConsentDialog(), nullptr);
    EXPECT_EQ(app.ads.calls, (Strings{"Init(true, false)"}));
    EXPECT_EQ(app.ShownPages(), (Strings{"TitlePage"}));
    app.Frame();
    EXPECT_TRUE(app.Element("TitlePage/Legal").isVisible());
}

}  // namespace
}  // namespace quorvane
