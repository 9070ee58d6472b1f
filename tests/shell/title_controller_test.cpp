/*
 * Checks which optional elements of the title page are visible, and from when. TitlePage supplies
 * the widgets, a wizard over a settings store and a frame loop on a manual clock, and each test
 * attaches a controller to them. The first show of the page initialises the controller, and later
 * calls to Show and SetLegalVisible take effect on the next frame. The badge depends instead on
 * what the wizard has stored.
 */
#include "shell/title_controller.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/memory_settings_store.h"
#include "platform/scene.h"
#include "shell/new_wizard.h"
#include "support/frame_harness.h"

namespace quorvane {
namespace {

// A title page with the four tagged elements, any of which can be left out.
struct TitlePage {
    explicit TitlePage(const QString& missing = QString()) {
        auto* layout = new QVBoxLayout(&page);
        auto add = [&](QWidget* element, const char* name) {
            element->setObjectName(name);
            element->setProperty("tag", "TitleScreen");
            layout->addWidget(element);
            if (missing == name) {
                // The widget's destructor also removes it from the layout and the page.
                delete element;
            }
        };
        add(new QLabel(&page), "Status");
        add(new QPushButton("Resume", &page), "Resume");
        add(new QPushButton("Legal", &page), "Legal");
        auto* achievements = new QPushButton("Achievements", &page);
        // The badge is a child of the button and carries no tag, so it is left out here and not
        // through add. Leaving out the button deletes the badge with it, and the error must still
        // name the button.
        if (missing != "New") {
            auto* badge = new QLabel("New", achievements);
            badge->setObjectName("New");
            (new QHBoxLayout(achievements))->addWidget(badge);
        }
        add(achievements, "Achievements");
    }
    QWidget& Element(const char* name) { return FindByName(page, name); }

    // Order matters: the wizard is built from the store, so the store comes first. The page comes
    // last and is destroyed first, while the loop and the wizard given to its controller still
    // exist.
    FrameHarness frames;
    MemorySettingsStore store;
    NewWizard wizard{store};
    QWidget page;
};

TEST(TitleControllerTest, FlagsReachTheElementsOnTheNextFrame) {
    TitlePage title;
    auto* controller = new TitleController(title.page, title.frames.loop, title.wizard);
    title.page.show();  // the first show initialises: everything optional hidden
    EXPECT_TRUE(controller->IsInitialised());
    EXPECT_FALSE(title.Element("Resume").isVisible());
    EXPECT_FALSE(title.Element("Status").isVisible());
    EXPECT_FALSE(title.Element("Legal").isVisible());

    // Without a status text the Status label stays hidden.
    controller->Show(true, std::nullopt);
    controller->SetLegalVisible(true);
    EXPECT_FALSE(title.Element("Resume").isVisible()) << "not before the next frame";
    title.frames.Frame();
    EXPECT_TRUE(title.Element("Resume").isVisible());
    EXPECT_TRUE(title.Element("Legal").isVisible());
    EXPECT_FALSE(title.Element("Status").isVisible());

    controller->Show(false, QString("The other player left"));
    title.frames.Frame();
    EXPECT_FALSE(title.Element("Resume").isVisible());
    EXPECT_TRUE(title.Element("Status").isVisible());
    EXPECT_EQ(static_cast<QLabel&>(title.Element("Status")).text(), "The other player left");
}

TEST(TitleControllerTest, TheNewBadgeStaysUntilTheIntroWasSeenOnAnEarlierRun) {
    TitlePage firstRun;
    new TitleController(firstRun.page, firstRun.frames.loop, firstRun.wizard);
    firstRun.page.show();
    EXPECT_TRUE(firstRun.Element("New").isVisible());

    TitlePage laterRun;
    // Marking the feature as seen before the controller exists stands for an earlier run. It
    // stores a 1 and saves once.
    laterRun.wizard.SetUserSeen(NewFeature::ACHIEVEMENTS);
    EXPECT_EQ(laterRun.store.GetInt("new_achievements", 0), 1);
    EXPECT_EQ(laterRun.store.SaveCount(), 1);
    new TitleController(laterRun.page, laterRun.frames.loop, laterRun.wizard);
    laterRun.page.show();
    EXPECT_FALSE(laterRun.Element("New").isVisible());
}

TEST(TitleControllerTest, AMissingElementFailsTheInitialisationNamingIt) {
    for (const char* missing : {"Resume", "Status", "Legal", "Achievements", "New"}) {
        TitlePage title(missing);
        // Declared after the page, so destroyed before it: a page that went first would delete its
        // children, and this object is on the stack.
        TitleController controller(title.page, title.frames.loop, title.wizard);
        try {
            // Called directly and not through show(), because Qt does not support exceptions that
            // leave an event handler.
            controller.Initialise();
            ADD_FAILURE() << "no error without " << missing;
        } catch (const SceneLookupError& error) {
            // The quotes are part of the search, so a longer word that merely contains the name
            // does not match.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + missing + "\""),
                      std::string::npos)
                << error.what();
        }
        controller.setParent(nullptr);
    }
}

}  // namespace
}  // namespace quorvane
