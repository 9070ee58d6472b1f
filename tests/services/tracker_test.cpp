/*
 * Checks what the tracker hands to the analytics service by reading it back from a real SQLite
 * file. A report goes from the tracker into the service's pending events, a flush commits it, and
 * the tests then compare names and parameter JSON with what was stored. Sending and flushing can
 * both fail, which the tracker reports as log warnings and not to its caller. Destroying the
 * tracker flushes too, so it has to go before the service it refers to.
 */
#include "services/tracker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"

namespace quorvane {
namespace {

// The tracker against the real event store in a temporary folder.
class TrackerTest : public ::testing::Test {
  protected:
    TrackerTest() { Reopen(); }

    // Closes the store and opens it again, which also serves as a restart. The tracker is reset
    // first because its destructor flushes through the service. databasePath is read on each call,
    // so a test can point it elsewhere before reopening.
    void Reopen() {
        tracker.reset();
        service.reset();
        SqliteAnalyticsService::Options options;
        options.databasePath = databasePath;
        options.dashboardPath = dir.filePath("dashboard.html");
        options.appVersion = "1.2.3";
        service = std::make_unique<SqliteAnalyticsService>(options, settings, queue);
        tracker = std::make_unique<Tracker>(*service);
    }

    // Newest first: (name, parameters as stored).
    std::vector<std::pair<QString, QByteArray>> Stored() {
        // Sent events wait in memory until a flush, and without this one the read below would miss
        // them.
        EXPECT_EQ(service->Flush(), AnalyticsResult::Ok);
        std::vector<std::pair<QString, QByteArray>> events;
        for (const StoredEvent& event : service->ReadDashboardData(1000).latest) {
            events.emplace_back(event.name, event.parametersJson);
        }
        return events;
    }

    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it. The tracker is declared last and so
    // is destroyed first, while the service it flushes into is still there.
    QString databasePath = dir.filePath("analytics.sqlite");
    MemorySettingsStore settings;
    MainThreadQueue queue;
    std::unique_ptr<SqliteAnalyticsService> service;
    std::unique_ptr<Tracker> tracker;
};

struct ReportCase {
    const char* label;
    std::function<void(Tracker&)> report;
    const char* event;
    // Compared as text with the stored JSON, so the same keys in another order would fail.
    const char* parameters;  // keys in the order the tracker must build them
};

TEST_F(TrackerTest, EveryReportSendsItsEventWithItsParametersInOrder) {
    using Page = Tracker::Page;
    // The page reports take only the origin; the destination is fixed by the method, so
    // OnHelpPageLaunched(Title) gives Title to Help. For a new game, true for black becomes Color
    // 0 and false becomes Color 1, while the difficulty is sent as its number, 0 for easy and 2
    // for hard.
    const std::vector<ReportCase> cases = {
        {"page launch", [](Tracker& t) { t.LogPageLaunched(Page::Game, Page::Title); },
         "PageLaunched", R"({"Origin":"Game","Destination":"Title"})"},
        {"black at hard", [](Tracker& t) { t.OnNewGame(true, Difficulty::DIFFICULTY_HARD); },
         "GameStarted", R"({"Color":0,"Difficulty":2})"},
        {"white at easy", [](Tracker& t) { t.OnNewGame(false, Difficulty::DIFFICULTY_EASY); },
         "GameStarted", R"({"Color":1,"Difficulty":0})"},
        {"black won", [](Tracker& t) { t.OnGameFinished(-1, 0); }, "GameFinished",
         R"({"Result":-1,"Moves":0})"},
        {"drawn", [](Tracker& t) { t.OnGameFinished(2, 31); }, "GameFinished",
         R"({"Result":2,"Moves":31})"},
        {"online, white resigned",
         [](Tracker& t) { t.OnOnlineGameFinished(-1, "resignation", 14); }, "OnlineGameFinished",
         R"({"Result":-1,"Method":"resignation","Moves":14})"},
        {"online, drawn", [](Tracker& t) { t.OnOnlineGameFinished(2, "agreement", 0); },
         "OnlineGameFinished", R"({"Result":2,"Method":"agreement","Moves":0})"},
        {"resumed", [](Tracker& t) { t.OnResumed(); }, "GameResumed", "{}"},
        {"intro", [](Tracker& t) { t.OnIntroShown(Tracker::Feature::Achievements); }, "IntroShown",
         R"({"Feature":"Achievements"})"},
        {"unlock", [](Tracker& t) { t.OnAchievementUnlocked("ach_any_50"); }, "AchievementUnlocked",
         R"({"Achievement":"ach_any_50"})"},
        {"title", [](Tracker& t) { t.OnTitlePageLaunched(Page::Help); }, "PageLaunched",
         R"({"Origin":"Help","Destination":"Title"})"},
        {"options", [](Tracker& t) { t.OnOptionsPageLaunched(Page::Title); }, "PageLaunched",
         R"({"Origin":"Title","Destination":"Options"})"},
        {"game", [](Tracker& t) { t.OnGamePageLaunched(Page::Options); }, "PageLaunched",
         R"({"Origin":"Options","Destination":"Game"})"},
        {"help", [](Tracker& t) { t.OnHelpPageLaunched(Page::Title); }, "PageLaunched",
         R"({"Origin":"Title","Destination":"Help"})"},
        {"achievements", [](Tracker& t) { t.OnAchievementsPageLaunched(Page::None); },
         "PageLaunched", R"({"Origin":"None","Destination":"Achievements"})"},
    };
    log::CaptureSink capture;
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.label);
        c.report(*tracker);
        const auto stored = Stored();
        ASSERT_FALSE(stored.empty());
        // All the cases write into one store, so the newest event, at the front, is the one just
        // reported.
        EXPECT_EQ(stored.front().first, c.event);
        EXPECT_EQ(QString::fromUtf8(stored.front().second), c.parameters);
    }
    // One stored event per case in total, so no report sent a second event that the checks of the
    // front entry would have missed.
    EXPECT_EQ(Stored().size(), cases.size());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TrackerTest, TestModeSendsNothingAndLogsTheSameLineForEachEvent) {
    tracker->testMode = true;
    log::CaptureSink capture;
    tracker->OnResumed();
    tracker->OnGameFinished(1, 0);
    tracker->Log("Anything", AnalyticsParameters{{"k", 1}});
    // Three copies of one line, one for each call above, whichever method or parameters were used.
    const std::vector<log::Line> expected(3,
                                          {log::Level::Info, "ALERT: Analytics test mode is on"});
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(TrackerTest, ARejectedEventIsOneWarningWithTheCodeAndTheNextIsSentAsUsual) {
    log::CaptureSink capture;
    tracker->Log("Not a name!");
    // The round brackets matter: this makes 26 copies of one pair, which is more than the service
    // accepts.
    tracker->Log("Game", AnalyticsParameters(26, {"k", 0}));
    tracker->OnResumed();
    EXPECT_EQ(capture.Lines(),
              (std::vector<log::Line>{
                  {log::Level::Warning, "Analytics failed due to error InvalidEventName"},
                  {log::Level::Warning, "Analytics failed due to error TooManyParameters"},
              }));
    // Neither refused event left anything behind, and the valid one sent after them was stored
    // normally.
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().first, "GameResumed");
}

TEST_F(TrackerTest, AnUnavailableStoreGivesWarningsAndNeverStopsTheCaller) {
    tracker.reset();
    service.reset();
    // Nothing can be created below a regular file, whoever runs the test.
    QFile blocker(dir.filePath("file"));
    // Opening for writing creates the file, and the new path then treats it as a folder, so the
    // database cannot be created there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    databasePath = dir.filePath("file/analytics.sqlite");
    log::CaptureSink capture;
    Reopen();
    // Drops whatever opening the broken store logged, leaving just the two warnings expected
    // below: one from sending the event and one from the flush in the tracker's destructor.
    capture.Clear();
    tracker->OnResumed();
    tracker.reset();  // flushes
    EXPECT_EQ(capture.Lines(),
              (std::vector<log::Line>{
                  {log::Level::Warning, "Analytics failed due to error StorageUnavailable"},
                  {log::Level::Warning, "Analytics failed due to error StorageUnavailable"},
              }));
}

TEST_F(TrackerTest, DestroyingTheTrackerFlushesWhatItSent) {
    tracker->OnGameFinished(1, 0);
    // The event is still only pending, so the zero after the reset can come from nothing but the
    // destructor's flush.
    EXPECT_EQ(service->PendingCount(), 1u);
    tracker.reset();
    EXPECT_EQ(service->PendingCount(), 0u);
    Reopen();  // a new connection reads only what was committed
    ASSERT_EQ(Stored().size(), 1u);
}

TEST(TrackerNameTest, NamesAreTheEnumeratorsNames) {
    using Page = Tracker::Page;
    const std::vector<std::pair<Page, const char*>> pages = {
        {Page::None, "None"},       {Page::Title, "Title"}, {Page::Options, "Options"},
        {Page::Game, "Game"},       {Page::Help, "Help"},   {Page::Achievements, "Achievements"},
        {static_cast<Page>(9), ""},
    };
    for (const auto& [page, name] : pages) {
        EXPECT_EQ(Tracker::Name(page), name);
    }
    EXPECT_EQ(Tracker::Name(Tracker::Feature::None), "None");
    EXPECT_EQ(Tracker::Name(Tracker::Feature::Achievements), "Achievements");
}

}  // namespace
}  // namespace quorvane
