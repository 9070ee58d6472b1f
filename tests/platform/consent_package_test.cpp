// The consent package: the region rule, the stored answers, and the dialog as a person uses it
// (taps and keyboard), over a window it follows in size.

#include "platform/consent/consent_package.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>

#include "platform/consent/data_protection_region.h"
#include "platform/log.h"
#include "platform/memory_settings_store.h"
#include "support/tap.h"

namespace quorvane {
namespace {

// The sources in a row stand in the order override, locale, time zone, and the first usable one
// decides. So "us" beats Germany, while "Germany" is no usable code and leaves the choice to the
// locale, giving JP.
TEST(DataProtectionRegionTest, RegionComesFromOverrideThenLocaleThenTimeZone) {
    struct Case {
        const char* name;
        RegionSources sources;
        const char* code;
        bool applies;
    };
    // The override is trimmed and upper-cased before its aliases are resolved, so " uk " becomes
    // GB. World counts as unknown just like AnyTerritory.
    const Case cases[] = {
        {"locale in the EU", {"", QLocale::Germany, QLocale::UnitedStates}, "DE", true},
        {"locale outside", {"", QLocale::UnitedStates, QLocale::Germany}, "US", false},
        {"time zone when the locale says nothing",
         {"", QLocale::AnyTerritory, QLocale::France},
         "FR",
         true},
        {"override first", {"us", QLocale::Germany, QLocale::Germany}, "US", false},
        {"override UK alias", {" uk ", QLocale::UnitedStates, QLocale::AnyTerritory}, "GB", true},
        {"override EL alias", {"EL", QLocale::AnyTerritory, QLocale::AnyTerritory}, "GR", true},
        {"bad override ignored", {"Germany", QLocale::Japan, QLocale::AnyTerritory}, "JP", false},
        {"Switzerland", {"", QLocale::Switzerland, QLocale::AnyTerritory}, "CH", true},
        {"Norway (EEA)", {"", QLocale::Norway, QLocale::AnyTerritory}, "NO", true},
        {"Reunion (outermost region)", {"", QLocale::Reunion, QLocale::AnyTerritory}, "RE", true},
        {"Turkey", {"", QLocale::Turkey, QLocale::AnyTerritory}, "TR", false},
        {"nothing known: applies", {"", QLocale::AnyTerritory, QLocale::World}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = ResolveRegionCode(c.sources);
        EXPECT_EQ(code, QString(c.code));
        // An empty code must count as covered: when the region is unknown, the stricter answer is
        // taken.
        EXPECT_EQ(DataProtectionApplies(code), c.applies);
    }
}

TEST(DataProtectionRegionTest, EveryCoveredCountryIsOnTheList) {
    // The first 27 are the EU members, followed by the other three EEA states (IS, LI, NO), then
    // GB and CH.
    for (const char* code : {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
                             "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
                             "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"}) {
        EXPECT_TRUE(IsDataProtectionRegion(code)) << code;
    }
    // The empty code is not on the list, although DataProtectionApplies says yes to it, so the two
    // functions are not interchangeable. "D" and "DEU" make sure that a code is matched whole and
    // not by a prefix.
    for (const char* code : {"US", "CA", "BR", "IN", "RU", "UA", "RS", "AL", "", "D", "DEU"}) {
        EXPECT_FALSE(IsDataProtectionRegion(code)) << code;
    }
}

// Records the links the desktop would have opened.
class LinkCatcher : public QObject {
    Q_OBJECT
  public:
    // Qt calls the handler by its slot name, so Open must stay a slot of exactly that name. The
    // file scheme is taken over as well because one of the fixture's links uses it.
    LinkCatcher() {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    // The registrations are process-wide and point at this object, so they have to be withdrawn
    // before it is gone.
    ~LinkCatcher() override {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

// Sets up one window, one in-memory store and a dialog content with a toggle, a button section and
// two links, which the tests below count on in that order.
class ConsentPackageTest : public ::testing::Test {
  protected:
    ConsentPackageTest() {
        window.resize(480, 640);
        window.show();
        content.heading = "Privacy settings";
        content.sections.emplace_back(
            ConsentToggleSection{"personalize_ads", "Ads Personalization", "Relevant ads.", true});
        content.sections.emplace_back(ConsentButtonSection{
            "Analytics", "What we collect.", "Open Dashboard", [this] { ++dashboardClicks; }});
        content.links = {{"Policy one", QUrl("https://example.org/one")},
                         {"Policy two", QUrl("file:///tmp/privacy.html#two")}};
    }

    // The handler copies the answer and the save count at the moment it runs. That lets a test
    // prove that both were in place before the handler, and not merely by the end of the test.
    ConsentDialog* Show() {
        return package.ShowDialog(content, [this] {
            ++closedCount;
            stateAtClose = package.GetConsentState("personalize_ads");
            savesAtClose = settings.SaveCount();
        });
    }

    // Order matters: package is built from settings and the window, so both must be declared
    // before it and are then destroyed after it.
    QWidget window;
    MemorySettingsStore settings;
    ConsentPackage package{settings, &window};
    ConsentDialogContent content;
    int dashboardClicks = 0;
    int closedCount = 0;
    // Saves cannot be counted as -1, so this value shows that the handler has not run.
    int savesAtClose = -1;
    ConsentState stateAtClose = ConsentState::NotAnswered;
};

TEST_F(ConsentPackageTest, TappingTheToggleAndDoneRecordsTheAnswerBeforeTheHandler) {
    EXPECT_EQ(package.GetConsentState("personalize_ads"), ConsentState::NotAnswered);
    ConsentDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), window.rect()) << "over the whole window";
    QCheckBox* toggle = dialog->Toggle("personalize_ads");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked()) << "initial value on";

    // The toggle starts on, so a single tap switches it off and Done has to record No.
    ASSERT_TRUE(Tap(*toggle));
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_TRUE(Tap(*dialog->SectionButtons().at(0)));
    EXPECT_EQ(dashboardClicks, 1);
    EXPECT_EQ(closedCount, 0);

    ASSERT_EQ(dialog->DoneButton()->accessibleName(), "Done");
    ASSERT_TRUE(Tap(*dialog->DoneButton()));
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(stateAtClose, ConsentState::No);
    EXPECT_EQ(savesAtClose, 1);
    // The stored numbers are 1 for No and 2 for Yes. The default of -1 would show up here if the
    // key had never been written.
    EXPECT_EQ(settings.GetInt("consent_personalize_ads", -1), 1);
    QTest::qWait(0);  // the closed dialog deletes itself later
    // Waiting in passing need not run deferred deletions, so they are delivered explicitly and
    // OpenDialog is checked with the widget really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(package.OpenDialog(), nullptr);

    // Opened again, it shows the stored answer; switched on, the answer becomes yes.
    dialog = Show();
    // The content still asks for an initial value of on, so an unchecked box proves that the
    // stored No wins over it.
    EXPECT_FALSE(dialog->Toggle("personalize_ads")->isChecked());
    ASSERT_TRUE(Tap(*dialog->Toggle("personalize_ads")));
    // Closing directly records the answer just as the Done button does. The dialog is deleted
    // later, so the second call still meets a live object.
    dialog->Close();
    dialog->Close();
    EXPECT_EQ(closedCount, 2) << "closing twice calls the handler once";
    EXPECT_EQ(package.GetConsentState("personalize_ads"), ConsentState::Yes);
}

TEST_F(ConsentPackageTest, KeyboardAloneReachesEveryControlAndStaysInside) {
    ConsentDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    // Focus needs an active window, and showing the window does not guarantee that it has become
    // active.
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(dialog->Toggle("personalize_ads")->hasFocus());
    // The list is the expected tab order: toggle, section button, both links, Done, and the toggle
    // again. The first entry has the focus already, so entry i is reached after i tabs, five in
    // all.
    QList<QWidget*> expected = {dialog->Toggle("personalize_ads")};
    for (QPushButton* b : dialog->SectionButtons()) {
        expected.append(b);
    }
    for (QPushButton* b : dialog->LinkButtons()) {
        expected.append(b);
    }
    expected.append(dialog->DoneButton());
    expected.append(dialog->Toggle("personalize_ads"));  // wraps round
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "after " << i << " tabs";
    }
    // The focus has wrapped to the toggle, so one step back must wrap the other way, to Done.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->DoneButton());

    QTest::keyClick(dialog->Toggle("personalize_ads"), Qt::Key_Space);
    EXPECT_FALSE(dialog->Toggle("personalize_ads")->isChecked());
    // Escape is not a cancel: the toggle switched off just before must still be stored as No.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(stateAtClose, ConsentState::No);
}

TEST_F(ConsentPackageTest, DialogScalesWithTheWindow) {
    ConsentDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    auto* panel = dialog->findChild<QWidget*>("ConsentPanel");
    ASSERT_NE(panel, nullptr);
    const int smallWidth = panel->width();
    const double smallFont = dialog->font().pointSizeF();
    // Both sides of the window double, from 480 by 640 to 960 by 1280. Panel and font need only
    // grow by more than half, which leaves room for rounding and limits.
    window.resize(960, 1280);
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_GT(panel->width(), smallWidth * 3 / 2);
    EXPECT_GT(dialog->font().pointSizeF(), smallFont * 1.5);
    EXPECT_TRUE(window.rect().contains(panel->geometry()));
    window.resize(320, 400);
    EXPECT_TRUE(window.rect().contains(panel->geometry())) << "a small window scrolls instead";
}

TEST_F(ConsentPackageTest, LinksOpenThroughTheDesktopAndOddSchemesAreRefused) {
    // Must exist before the first tap, or the links would open in the real desktop.
    LinkCatcher catcher;
    ConsentDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->LinkButtons().size(), 2);
    ASSERT_TRUE(Tap(*dialog->LinkButtons()[0]));
    ASSERT_TRUE(Tap(*dialog->LinkButtons()[1]));
    EXPECT_EQ(catcher.opened,
              (QList<QUrl>{QUrl("https://example.org/one"), QUrl("file:///tmp/privacy.html#two")}));
    // Installed only after the good links were tapped, so the single warning counted below belongs
    // to the refused one.
    log::CaptureSink logs;
    EXPECT_FALSE(package.OpenLink(QUrl("javascript:alert(1)")));
    EXPECT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(logs.Count(log::Level::Warning), 1u);
}

TEST_F(ConsentPackageTest, RegionOverrideFromTheEnvironmentBeatsTheSetting) {
    settings.SetString(kRegionSettingKey, "US");
    // A value inherited from the shell would beat the setting, so it is cleared first.
    qunsetenv(kRegionEnvironmentVariable);
    EXPECT_EQ(package.RegionCode(), "US");
    EXPECT_FALSE(package.IsDataProtectionApplicable());
    // The same package object must see the change, so the region has to be worked out on each call
    // and not kept from the first.
    qputenv(kRegionEnvironmentVariable, "de");
    EXPECT_EQ(package.RegionCode(), "DE");
    EXPECT_TRUE(package.IsDataProtectionApplicable());
    // The environment outlives the fixture and would otherwise leak into later tests.
    qunsetenv(kRegionEnvironmentVariable);
}

TEST_F(ConsentPackageTest, StoredValuesOutsideTheThreeStatesReadAsNotAnswered) {
    // Values are written straight into the store, past the dialog, to reach numbers such as 3 and
    // -1 that it does not write.
    for (const auto& [stored, state] :
         {std::pair{0, ConsentState::NotAnswered}, std::pair{1, ConsentState::No},
          std::pair{2, ConsentState::Yes}, std::pair{3, ConsentState::NotAnswered},
          std::pair{-1, ConsentState::NotAnswered}}) {
        settings.SetInt("consent_personalize_ads", stored);
        EXPECT_EQ(package.GetConsentState("personalize_ads"), state) << stored;
    }
}

// Callers have to expect a null dialog when the package was built without a window.
TEST(ConsentPackageHostTest, NoWindowMeansNoDialogAndAWarning) {
    MemorySettingsStore settings;
    ConsentPackage package(settings);
    log::CaptureSink logs;
    EXPECT_EQ(package.ShowDialog({}, {}), nullptr);
    EXPECT_TRUE(logs.Contains(log::Level::Warning, "Consent dialog: no window to show it over"));
}

}  // namespace
}  // namespace quorvane

#include "consent_package_test.moc"
