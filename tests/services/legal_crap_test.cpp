// LegalCrap: the applicability cache and its log lines with the network up and down, whether
// adverts may be personalised before and after the dialog, and the dialog as the user meets it.

#include "services/legal_crap.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/consent/data_protection_region.h"
#include "platform/log.h"
#include "platform/memory_settings_store.h"
#include "platform/network/manual_reachability.h"
#include "support/tap.h"

namespace quorvane {
namespace {

constexpr auto kOnline = NetworkReachability::ReachableViaLocalAreaNetwork;
constexpr auto kOffline = NetworkReachability::NotReachable;

// The settings store, the consent package and the reachability belong to the fixture and outlast a
// LegalCrap, so building a second one over them behaves like the next start of the app with its
// stored values.
class LegalCrapTest : public ::testing::Test {
  protected:
    LegalCrapTest() {
        // Removes any region set in the environment of whoever runs the tests, so that it cannot
        // compete with the one SetRegion stores.
        qunsetenv(kRegionEnvironmentVariable);
        window.resize(480, 720);
        window.show();
    }
    void SetRegion(const char* code) { settings.SetString(kRegionSettingKey, code); }
    std::unique_ptr<LegalCrap> Make() {
        return std::make_unique<LegalCrap>(
            settings, consent, reachability,
            [this](auto onSuccess, auto onFailure) {
                ++dashboardRequests;
                if (dashboardFails) {
                    onFailure("service asleep");
                } else {
                    onSuccess("file:///tmp/dashboard.html");
                }
            },
            LegalCrapConfig::LoadDefault(dataFolder.path()));
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const log::Line& line : logs.Lines()) {
            if (line.level == log::Level::Info) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    // The call does not wait for the user, so the dialog can be fetched right after it. Callers
    // check the result for null before using it.
    ConsentDialog* OpenDialog(LegalCrap& legal) {
        legal.ShowGDPRConsentDialogAndWait();
        return consent.OpenDialog();
    }

    QTemporaryDir dataFolder;
    QWidget window;
    MemorySettingsStore settings;
    // Built from settings and the window, so both must stay declared above it: members are
    // initialised in the order of their declaration.
    ConsentPackage consent{settings, &window};
    ManualReachability reachability{kOnline};
    log::CaptureSink logs;
    int dashboardRequests = 0;
    bool dashboardFails = false;
};

TEST_F(LegalCrapTest, ApplicabilityIsCachedOnlyWhenTheNetworkIsUp) {
    struct Case {
        const char* name;
        const char* region;
        NetworkReachability network;
        bool applicable;
        std::vector<std::string> lines;
        int cached;  // -1: nothing cached
    };
    // Offline, even a covered region reads as not applicable, and that answer is neither cached
    // nor logged as cached. With DE and no network the result is false and the key stays absent,
    // so a later online read can still find the true answer.
    const Case cases[] = {
        {"covered, online",
         "DE",
         kOnline,
         true,
         {"GDPR Applicable - serving from query", "GDPR Applicable - cached result True"},
         1},
        {"not covered, online",
         "US",
         kOnline,
         false,
         {"GDPR Applicable - serving from query", "GDPR Applicable - cached result False"},
         0},
        {"covered, offline", "DE", kOffline, false, {"GDPR Applicable - serving from query"}, -1},
        {"covered, carrier data",
         "FR",
         NetworkReachability::ReachableViaCarrierDataNetwork,
         true,
         {"GDPR Applicable - serving from query", "GDPR Applicable - cached result True"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are shared by all the cases; without this the answer cached by the first
        // one would serve the others.
        settings.DeleteKey(LegalCrap::KEY_GDPR_APPLICABLE);
        SetRegion(c.region);
        reachability.Set(c.network);
        logs.Clear();
        auto legal = Make();
        EXPECT_EQ(legal->isGDPRApplicable(), c.applicable);
        EXPECT_EQ(InfoLines(), c.lines);
        // The default of -1 is returned only when the key is missing, which tells "nothing cached"
        // apart from a cached 0.
        EXPECT_EQ(settings.GetInt(LegalCrap::KEY_GDPR_APPLICABLE, -1), c.cached);
        EXPECT_EQ(settings.SaveCount(), 0) << "cached without an explicit save";
    }
}

TEST_F(LegalCrapTest, SecondReadServesFromTheCacheWithoutAskingThePackage) {
    SetRegion("DE");
    auto legal = Make();
    EXPECT_TRUE(legal->isGDPRApplicable());
    // The stored 1 must win over the new region. If the package were asked again, the second read
    // would give false.
    SetRegion("US");  // the package would now say no
    logs.Clear();
    EXPECT_TRUE(legal->isGDPRApplicable());
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"GDPR Applicable - serving from cache"});
}

TEST_F(LegalCrapTest, StoredValuesOtherThanOneReadAsNotApplicable) {
    // DE would be answered with true if the package were asked, so each false below also shows
    // that a stored value is used even when it makes no sense. Only exactly 1 counts as
    // applicable.
    SetRegion("DE");
    for (const auto& [stored, applicable] :
         {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{-1, false}}) {
        settings.SetInt(LegalCrap::KEY_GDPR_APPLICABLE, stored);
        EXPECT_EQ(Make()->isGDPRApplicable(), applicable) << stored;
    }
    settings.SetString(LegalCrap::KEY_GDPR_APPLICABLE, "yes");
    EXPECT_FALSE(Make()->isGDPRApplicable());
}

// Before the dialog: personalised only where the law is known not to apply. An offline first
// run tells nothing, so it gets no personalisation wherever the user is.
TEST_F(LegalCrapTest, PersonalisationBeforeTheDialog) {
    struct Case {
        const char* name;
        const char* region;
        NetworkReachability network;
        int cached;  // -1: none
        bool personalize;
    };
    // The two offline cases with a cached value or none show the difference: US with nothing
    // cached gives no personalisation, while DE with a cached 0 does, because the cache is
    // believed before the region. A cached 1 likewise overrides US.
    const Case cases[] = {
        {"covered, online", "DE", kOnline, -1, false},
        {"not covered, online", "US", kOnline, -1, true},
        {"covered, offline", "DE", kOffline, -1, false},
        {"not covered, offline", "US", kOffline, -1, false},
        {"cached not covered, offline", "DE", kOffline, 0, true},
        {"cached covered, online", "US", kOnline, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.DeleteKey(LegalCrap::KEY_GDPR_APPLICABLE);
        // Zero is a real cached answer here, so the test has to be for negative values and not for
        // zero.
        if (c.cached >= 0) {
            settings.SetInt(LegalCrap::KEY_GDPR_APPLICABLE, c.cached);
        }
        SetRegion(c.region);
        reachability.Set(c.network);
        auto legal = Make();
        legal->Init();
        EXPECT_EQ(legal->personalizeAds(), c.personalize);
    }
}

TEST_F(LegalCrapTest, PersonalisationAfterTheDialogFollowsTheToggle) {
    SetRegion("DE");
    for (const bool switchOff : {false, true}) {
        SCOPED_TRACE(switchOff ? "toggle switched off" : "toggle left on");
        // Both keys go, so the second pass starts with the dialog not done and the toggle back at
        // its initial value, which is on. One tap therefore always means switching it off.
        settings.DeleteKey(LegalCrap::KEY_GDPR_DONE);
        settings.DeleteKey("consent_personalize_ads");
        auto legal = Make();
        legal->Init();
        EXPECT_FALSE(legal->personalizeAds()) << "law applies, dialog not done";
        ConsentDialog* dialog = OpenDialog(*legal);
        ASSERT_NE(dialog, nullptr);
        if (switchOff) {
            ASSERT_TRUE(Tap(*dialog->Toggle(LegalCrap::ADS_CONSENT)));
        }
        ASSERT_TRUE(Tap(*dialog->DoneButton()));
        EXPECT_TRUE(legal->isGDPRDone());
        EXPECT_EQ(legal->personalizeAds(), !switchOff);
    }
}

TEST_F(LegalCrapTest, InitReadsTheDoneFlagOnce) {
    SetRegion("DE");
    auto first = Make();
    first->Init();
    EXPECT_FALSE(first->isGDPRDone());
    // Called directly, as the end of the dialog would do it. It stores the flag and saves once,
    // unlike the applicability cache, which is written without a save.
    first->OnDialogClosed();
    EXPECT_EQ(settings.GetInt(LegalCrap::KEY_GDPR_DONE, 0), 1);
    EXPECT_EQ(settings.SaveCount(), 1);

    auto second = Make();
    // The flag is already stored as 1 at this point, so false shows that the constructor does not
    // read it.
    EXPECT_FALSE(second->isGDPRDone()) << "nothing read before Init";
    second->Init();
    EXPECT_TRUE(second->isGDPRDone());
    // With the key gone, a second read would give false. The result staying true shows that the
    // later Init does not go back to the settings.
    settings.DeleteKey(LegalCrap::KEY_GDPR_DONE);
    second->Init();
    EXPECT_TRUE(second->isGDPRDone()) << "a second Init changes nothing";
}

TEST_F(LegalCrapTest, DialogShowsTheSectionsAndLinksInOrderWithoutWaiting) {
    auto legal = Make();
    const ConsentDialogContent content = legal->DialogContent();
    ASSERT_EQ(content.sections.size(), 2u);
    // std::get throws if the section is of the other kind, so these two lines check the order of
    // the sections as well as their texts.
    const auto& toggle = std::get<ConsentToggleSection>(content.sections[0]);
    EXPECT_EQ(toggle.identifier, "personalize_ads");
    EXPECT_EQ(toggle.title, "Ads Personalization");
    EXPECT_EQ(toggle.description,
              "When enabled, you will see ads that are more relevant to you. Otherwise, you will "
              "still receive ads, but they will no longer be personalized for you.");
    EXPECT_TRUE(toggle.initialValue);
    const auto& button = std::get<ConsentButtonSection>(content.sections[1]);
    EXPECT_EQ(button.title, "Quorvane Analytics");
    EXPECT_EQ(button.description,
              "We collect high level data on how you use the game, to optimize the gameplay and "
              "improve the game with new enjoyable content. You can see your collected data or "
              "change your settings from the dashboard.");
    EXPECT_EQ(button.buttonLabel, "Open Dashboard");

    // Our own privacy page, copied where a browser can open it, one section per subject.
    ASSERT_EQ(content.links.size(), 4u);
    const QStringList fragments{"game", "advertising", "analytics", "mediation"};
    for (int i = 0; i < 4; ++i) {
        const QUrl& url = content.links[static_cast<std::size_t>(i)].url;
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.fragment(), fragments[i]);
        QFile page(url.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        // The page must contain an element whose id equals the fragment, for example id="game" for
        // the first link; otherwise the browser would open the page at its top instead of at the
        // subject.
        EXPECT_TRUE(page.readAll().contains(("id=\"" + fragments[i] + "\"").toUtf8()));
    }

    // Shown again from the title page: the same dialog, and closing stores the flag again.
    for (int round = 0; round < 2; ++round) {
        ConsentDialog* dialog = OpenDialog(*legal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible()) << "shown, and the call has returned";
        EXPECT_EQ(dialog->SectionButtons().at(0)->text(), "Open Dashboard");
        EXPECT_EQ(dialog->LinkButtons().size(), 4);
        // Removed while the dialog is open, so the key found after Done must have been written by
        // this round and not left by the one before.
        settings.DeleteKey(LegalCrap::KEY_GDPR_DONE);
        ASSERT_TRUE(Tap(*dialog->DoneButton()));
        EXPECT_TRUE(settings.HasKey(LegalCrap::KEY_GDPR_DONE));
    }
}

// Takes over the opening of file links, so the tests record the address instead of starting a
// browser. Qt calls the slot by its name through the meta-object, hence Q_OBJECT and the include
// of the moc output at the end. The destructor removes the handler so that Qt does not keep a
// pointer to a dead object.
class DashboardCatcher : public QObject {
    Q_OBJECT
  public:
    DashboardCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~DashboardCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

TEST_F(LegalCrapTest, DashboardButtonOpensTheLinkOrLogsTheFailure) {
    DashboardCatcher catcher;
    auto legal = Make();
    ConsentDialog* dialog = OpenDialog(*legal);
    ASSERT_NE(dialog, nullptr);
    QPushButton* openDashboard = dialog->SectionButtons().at(0);
    ASSERT_TRUE(Tap(*openDashboard));
    EXPECT_EQ(dashboardRequests, 1);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("file:///tmp/dashboard.html")});

    // The same dialog and button are used again. The failure must add an error line and open
    // nothing, so the list still holds the one link from the first tap.
    dashboardFails = true;
    ASSERT_TRUE(Tap(*openDashboard));
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_TRUE(logs.Contains(log::Level::Error,
                              "Fetching the analytics dashboard link failed: service asleep"));
}

TEST_F(LegalCrapTest, DialogOutlivingItsOwnerClosesQuietly) {
    auto legal = Make();
    ConsentDialog* dialog = OpenDialog(*legal);
    ASSERT_NE(dialog, nullptr);
    // The dialog belongs to the consent side and stays open without its LegalCrap. Both buttons
    // must then do nothing for the missing owner: no dashboard request is made and no done flag is
    // stored.
    legal.reset();
    ASSERT_TRUE(Tap(*dialog->SectionButtons().at(0)));
    ASSERT_TRUE(Tap(*dialog->DoneButton()));
    EXPECT_FALSE(settings.HasKey(LegalCrap::KEY_GDPR_DONE));
    EXPECT_EQ(dashboardRequests, 0);
}

TEST(LegalCrapConfigTest, BadConfigurationsAreRefusedWithAReason) {
    QTemporaryDir folder;
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each text is valid up to the one point its reason names. The folder holds no pages, so
    // "none.html" fails as missing, whereas "../x.html" is refused for its name, before any
    // question of whether it exists.
    const Case cases[] = {
        {"[]", "is not a JSON object"},
        {R"({"links": []})", "\"analyticsProductName\" is missing"},
        {R"({"analyticsProductName": "A", "links": [{"url": "https://x.org"}]})",
         "a link has no title"},
        {R"({"analyticsProductName": "A", "links": [{"title": "T", "url": "javascript:x"}]})",
         "unsupported link"},
        {R"({"analyticsProductName": "A", "links": [{"title": "T", "url": "bundled:../x.html"}]})",
         "bad bundled page name"},
        {R"({"analyticsProductName": "A", "links": [{"title": "T", "url": "bundled:none.html"}]})",
         "no bundled page"},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath("links.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json);
        // Closing writes the buffered text to disk before Load opens the same path. The file is
        // reused and truncated, so no case sees the text of an earlier one.
        file.close();
        QString error;
        EXPECT_FALSE(LegalCrapConfig::Load(path, folder.path(), &error)) << c.json;
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

}  // namespace
}  // namespace quorvane

#include "legal_crap_test.moc"
