// Renders every page of the window to PNG files beside the test program, for a person to look
// at: build/<preset>/tests/app/page_*.png.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTextBrowser>

#include "app_harness.h"
#include "platform/ads/interstitial_widget.h"
#include "play_helpers.h"
#include "progress/achievements_page_controller.h"
#include "support/image_colours.h"

namespace quorvane {
namespace {

// Takes the picture of whatever the window shows now. A frame is stepped first because pages bring
// their elements up to date on a frame; the loading page is the exception, since one frame asks
// the region and takes start-up past it. A failed save ends only this helper, and the calling test
// goes on to the next page.
void Render(AppHarness& app, const char* name, bool frameFirst = true) {
    if (frameFirst) {
        app.Frame();
    }
    QApplication::processEvents();  // lays the page out as the event loop would
    const QImage image = app.window->grab().toImage();
    const QString path = QStringLiteral(QUORVANE_SCREENSHOT_DIR "/page_") + name + ".png";
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    // A blank page would hold only a few colours, so this low floor tells a drawn page from an
    // empty one without comparing pictures.
    EXPECT_GT(testing::DistinctColours(image), 50) << name << " looks empty";
}

// One session walks through the pages, so the order matters: each tap needs the page that the step
// before it left on show.
TEST(PageRenderTest, EveryPage) {
    ConsentScript inTheRegion;
    inTheRegion.region = "DE";
    AppHarness app(inTheRegion);
    Render(app, "loading", false);
    app.Frame();
    Render(app, "consent_over_title");
    Tap(*app.ConsentDialog()->DoneButton());
    Render(app, "title_first_run");

    Tap(app.Element("TitlePage/NewGame"));
    Render(app, "options");
    Tap(FindByName<QAbstractButton>(app.Page("OptionsPage"), "Hard"));
    Tap(app.Element("OptionsPage/Start"));
    PlayOneTurn(app);
    PlayOneTurn(app);
    // Tapped without the wait that PlayOneTurn adds, so the picture is taken before the test waits
    // for the computer's reply.
    TapMove(app, ChooseUserMove(app));
    Render(app, "game_computer_thinking");
    WaitForTheComputer(app);
    Tap(app.Element("GameBoardPage/Menu"));
    Render(app, "title_with_resume");

    Tap(app.Element("TitlePage/Help"));
    Render(app, "help");
    EXPECT_TRUE(FindByName<QTextBrowser>(app.Page("HelpPage"), "HelpText")
                    .toPlainText()
                    .contains("En passant"));
    Tap(app.Element("HelpPage/Back"));
    Tap(app.Element("TitlePage/Achievements"));
    Render(app, "achievements_intro");
    app.window->achievementsPage().DismissIntro();
    Render(app, "achievements");
    Tap(app.window->achievementsPage().BackButton());

    Tap(app.Element("TitlePage/Resume"));
    PlayToTheEnd(app);
    Render(app, "game_finished");
    Tap(app.Element("GameBoardPage/Continue"));
    app.Frame();
    // When no advert is visible this does nothing and no interstitial picture is written.
    for (auto* advert : app.window->findChildren<InterstitialWidget*>()) {
        if (advert->isVisible()) {
            Render(app, "interstitial_after_continue");
            Tap(*advert->CloseButton());
        }
    }
    Tap(app.Element("TitlePage/Statistics"));
    Render(app, "statistics");
}

}  // namespace
}  // namespace quorvane
