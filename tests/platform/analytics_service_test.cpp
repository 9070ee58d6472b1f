/*
 * Follows analytics events from validation through local storage to upload. A sent event is
 * checked, held as pending and committed to a SQLite file by a flush; with an upload configured it
 * also stays queued until the receiver confirms it. The fixture owns the database path, the
 * settings and the main-thread queue, so a test can destroy the service and open another on the
 * same data. A local HTTP receiver answers from a script of replies, and tests that wait for the
 * network let Qt events run through WaitUntil.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

#include "http_receiver.h"
#include "platform/analytics/event_validation.h"
#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/analytics/upload_config.h"
#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"

namespace quorvane {
namespace {

// Lets Qt deliver network events until `done` holds; false if it does not within the limit.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 10000) {
    // The steady clock keeps a change of the system time from shortening or stretching the limit.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before the time, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        // Handles events for at most 5 ms at a time, so the condition is looked at often; the
        // short sleep leaves time to other threads.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

struct ValidationCase {
    const char* label;
    QString name;
    std::optional<AnalyticsParameters> parameters;
    AnalyticsResult expected;
};

TEST(EventValidationTest, BadEventsGetNamedCodes) {
    // One character over the limit, for both the long key and the long value.
    const QString longText(kMaxParameterLength + 1, 'v');
    AnalyticsParameters max;
    // Fills the table to the allowed count with distinct keys and values of full length, so one
    // accepted case covers these limits together. One more entry then breaks only the count.
    for (int i = 0; i < kMaxParameters; ++i) {
        max.push_back({QString("k%1").arg(i), QString(kMaxParameterLength, 'v')});
    }
    AnalyticsParameters tooMany = max;
    tooMany.push_back({"one_more", 1});
    const std::vector<ValidationCase> cases = {
        {"plain", "GameFinished", AnalyticsParameters{{"Result", -1}}, AnalyticsResult::Ok},
        {"no table", "GameResumed", std::nullopt, AnalyticsResult::Ok},
        {"at every limit", QString(kMaxEventNameLength, 'a'), max, AnalyticsResult::Ok},
        {"empty name", "", std::nullopt, AnalyticsResult::InvalidEventName},
        {"space", "Game Over", std::nullopt, AnalyticsResult::InvalidEventName},
        {"dash", "game-over", std::nullopt, AnalyticsResult::InvalidEventName},
        {"accent", QString::fromUtf8("Partie_\xc3\xa9"), std::nullopt,
         AnalyticsResult::InvalidEventName},
        {"long name", QString(kMaxEventNameLength + 1, 'a'), std::nullopt,
         AnalyticsResult::EventNameTooLong},
        {"26 parameters", "E", tooMany, AnalyticsResult::TooManyParameters},
        {"empty key", "E", AnalyticsParameters{{"", 1}}, AnalyticsResult::InvalidParameterKey},
        {"repeated key", "E", AnalyticsParameters{{"a", 1}, {"a", 2}},
         AnalyticsResult::InvalidParameterKey},
        {"long key", "E", AnalyticsParameters{{longText, 1}}, AnalyticsResult::ParameterKeyTooLong},
        {"long value", "E", AnalyticsParameters{{"k", longText}},
         AnalyticsResult::ParameterValueTooLong},
    };
    for (const ValidationCase& c : cases) {
        EXPECT_EQ(ValidateEvent(c.name, c.parameters), c.expected) << c.label;
    }
    EXPECT_EQ(ResultName(AnalyticsResult::TooManyParameters), "TooManyParameters");
    // A number outside the enumeration must still give a text.
    EXPECT_EQ(ResultName(static_cast<AnalyticsResult>(99)), "Unknown");
}

class AnalyticsServiceTest : public ::testing::Test {
  protected:
    // Builds a service on the fixture's path, settings and queue. A second call after the first
    // service is gone acts as a restart; without an argument the upload stays off.
    std::unique_ptr<SqliteAnalyticsService> Open(UploadConfig upload = {}) {
        SqliteAnalyticsService::Options options;
        options.databasePath = databasePath;
        options.dashboardPath = dir.filePath("dashboard.html");
        options.appVersion = "0.1.0";
        options.upload = std::move(upload);
        // The second number is the cap of the retry delay, as in RetryDelayTest, so 200 ms is the
        // longest wait between attempts and several retries fit into WaitUntil's limit.
        options.uploadTiming = {20, 200, 400, 100};
        return std::make_unique<SqliteAnalyticsService>(options, settings, queue);
    }

    // Must come before databasePath, whose initialiser uses it. The services are locals of the
    // tests and so are destroyed before the directory, the settings and the queue.
    QTemporaryDir dir;
    QString databasePath = dir.filePath("analytics.sqlite");
    MemorySettingsStore settings;
    MainThreadQueue queue;
};

TEST_F(AnalyticsServiceTest, RowsCarryAUuidTheTimeTheInstallationIdAndTheVersion) {
    // Together with the time read at the end this brackets the event's time without fixing the
    // clock.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QString installation;
    {
        const auto service = Open();
        installation = service->InstallationId();
        EXPECT_FALSE(QUuid::fromString(installation).isNull());
        EXPECT_EQ(settings.GetString("analytics_installation_id", ""), installation);
        // The quote must come back escaped and the negative number as a number, in the order
        // given.
        EXPECT_EQ(service->SendCustomEvent("A", AnalyticsParameters{{"s", "x\"y"}, {"i", -7}}),
                  AnalyticsResult::Ok);
        EXPECT_EQ(service->SendCustomEvent("B", std::nullopt), AnalyticsResult::Ok);
        // The refused event must leave no row: the second service finds two events, not three.
        EXPECT_EQ(service->SendCustomEvent("bad name", std::nullopt),
                  AnalyticsResult::InvalidEventName);
    }  // destroying flushes
    const auto service = Open();
    EXPECT_EQ(service->InstallationId(), installation);  // made once, kept
    const DashboardData data = service->ReadDashboardData();
    ASSERT_EQ(data.latest.size(), 2u);
    // The latest events come newest first, so "A", sent first, is at index 1.
    const StoredEvent& a = data.latest[1];
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.parametersJson, QByteArray(R"({"s":"x\"y","i":-7})"));
    EXPECT_EQ(data.latest[0].parametersJson, QByteArray("{}"));
    EXPECT_NE(a.uuid, data.latest[0].uuid);
    EXPECT_FALSE(QUuid::fromString(a.uuid).isNull());
    EXPECT_GE(a.timeMs, before);
    EXPECT_LE(a.timeMs, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(a.installationId, installation);
    EXPECT_EQ(a.appVersion, "0.1.0");
    EXPECT_EQ(service->QueuedForUpload(), 0);  // nothing configured, nothing queued to leave
}

TEST_F(AnalyticsServiceTest, AFileThatIsNotADatabaseIsMovedAsideAndANewOneUsed) {
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes cannot begin a SQLite file, and their count identifies the file that was moved
    // aside.
    file.write(QByteArray(5000, 'z'));
    file.close();
    // Set up before Open(), because the warning is logged while the service opens its store.
    log::CaptureSink capture;
    const auto service = Open();
    EXPECT_TRUE(service->IsAvailable());
    EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
    EXPECT_EQ(QFile(databasePath + ".corrupt").size(), 5000);
    EXPECT_EQ(service->SendCustomEvent("A", std::nullopt), AnalyticsResult::Ok);
    EXPECT_EQ(service->Flush(), AnalyticsResult::Ok);
    EXPECT_EQ(service->ReadDashboardData().totalEvents, 1);
}

TEST_F(AnalyticsServiceTest, AStoreThatCannotBeOpenedMakesSendsUnavailable) {
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The path leads through a regular file, so no directory can exist there and opening fails
    // whatever rights the user has.
    databasePath = dir.filePath("file/analytics.sqlite");
    log::CaptureSink capture;
    const auto service = Open();
    EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
    EXPECT_EQ(service->SendCustomEvent("A", std::nullopt), AnalyticsResult::StorageUnavailable);
    EXPECT_EQ(service->Flush(), AnalyticsResult::StorageUnavailable);
    bool failed = false;
    // The answer goes through the main-thread queue, so the callback runs in Drain() below. Only
    // the failure callback may be called.
    service->FetchDataDashboardUrl([](const QString&) { FAIL(); },
                                   [&](const QString&) { failed = true; });
    EXPECT_FALSE(failed);  // never inside the call
    queue.Drain();
    EXPECT_TRUE(failed);
}

TEST_F(AnalyticsServiceTest, TheDashboardIsALocalPageOfTheUsersOwnEvents) {
    const auto service = Open();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(service->SendCustomEvent("GameFinished", AnalyticsParameters{{"Result", 1}}),
                  AnalyticsResult::Ok);
    }
    // The parameter carries markup to show that event text reaches the page escaped.
    ASSERT_EQ(service->SendCustomEvent("AchievementUnlocked",
                                       AnalyticsParameters{{"Achievement", "<script>x</script>"}}),
              AnalyticsResult::Ok);
    QString url;
    service->FetchDataDashboardUrl([&](const QString& link) { url = link; },
                                   [](const QString& reason) { FAIL() << reason.toStdString(); });
    // Runs the waiting callback, which sets the link; until then it is empty.
    queue.Drain();
    ASSERT_TRUE(url.startsWith("file://")) << url.toStdString();
    QFile page(QUrl(url).toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The three equal events are summed up in one row.
    EXPECT_TRUE(html.contains("<td>GameFinished</td><td class=\"n\">3</td>"));
    EXPECT_TRUE(html.contains(service->InstallationId()));
    EXPECT_TRUE(html.contains("Deleting your data"));
    // Searches the whole page, so the page must not hold such a tag of its own either.
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));
}

// Also without an application version, which a run that never set one has.
TEST_F(AnalyticsServiceTest, SentEventsAreCommittedSoonWithoutAnExplicitFlush) {
    // Built by hand and not with Open(), because the version has to stay unset and the flush delay
    // has to be 0.
    SqliteAnalyticsService::Options options;
    options.databasePath = databasePath;
    options.dashboardPath = dir.filePath("dashboard.html");
    options.flushDelayMs = 0;
    SqliteAnalyticsService service(options, settings, queue);
    ASSERT_EQ(service.SendCustomEvent("GameResumed", std::nullopt), AnalyticsResult::Ok);
    // Even with a delay of 0 the commit does not happen inside the send, so the event is still
    // pending here.
    EXPECT_EQ(service.PendingCount(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return service.PendingCount() == 0; }));
    const DashboardData data = service.ReadDashboardData();
    ASSERT_EQ(data.totalEvents, 1);
    EXPECT_EQ(data.latest.at(0).appVersion, "unknown");
}

// A file-size limit stands in for a full disk.
TEST_F(AnalyticsServiceTest, AFailedCommitKeepsTheEventsForTheNextFlush) {
    const auto service = Open();
    ASSERT_EQ(service->SendCustomEvent("First", std::nullopt), AnalyticsResult::Ok);
    ASSERT_EQ(service->Flush(), AnalyticsResult::Ok);
    // 300 values of 256 characters make 76,800 characters, far more than the 4096 bytes of room
    // left below.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(service->SendCustomEvent("Big", AnalyticsParameters{{"v", QString(256, 'x')}}),
                  AnalyticsResult::Ok);
    }
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the service can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t>(QFileInfo(databasePath).size() +
                                           QFileInfo(databasePath + "-wal").size() + 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    {
        log::CaptureSink capture;
        EXPECT_EQ(service->Flush(), AnalyticsResult::StorageWriteFailed);
        EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
    }
    // The limit holds for the whole process, so it is lifted before the checks go on and before
    // the flush that must succeed.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousHandler);
    // The commit fails as a whole: all 300 events are still pending and the store holds just the
    // first one.
    EXPECT_EQ(service->PendingCount(), 300u);
    EXPECT_EQ(service->ReadDashboardData().totalEvents, 1);
    EXPECT_EQ(service->Flush(), AnalyticsResult::Ok);
    // The first event and the 300 kept ones, with none lost and none written twice.
    EXPECT_EQ(service->ReadDashboardData().totalEvents, 301);
}

UploadConfig ConfigFor(const QUrl& host) {
    return UploadConfig{host, "phc_test_key"};
}

TEST_F(AnalyticsServiceTest, UploadsBatchesInTheCaptureFormatAndEmptiesTheQueue) {
    HttpReceiver receiver({HttpReceiver::Reply::Ok});
    const auto service = Open(ConfigFor(receiver.Url()));
    ASSERT_EQ(service->SendCustomEvent("GameStarted",
                                       AnalyticsParameters{{"Color", 0}, {"Difficulty", 2}}),
              AnalyticsResult::Ok);
    ASSERT_EQ(service->SendCustomEvent("GameResumed", std::nullopt), AnalyticsResult::Ok);
    ASSERT_EQ(service->Flush(), AnalyticsResult::Ok);
    // The queue empties only when the receiver has confirmed, so the request is complete when its
    // content is checked.
    ASSERT_TRUE(WaitUntil([&] { return service->QueuedForUpload() == 0; }));
    // Both events travel in one request, the older one first.
    ASSERT_EQ(receiver.Bodies().size(), 1u);
    EXPECT_TRUE(receiver.Paths()[0].startsWith("POST /batch/ HTTP/1.1"));
    const QJsonObject body = QJsonDocument::fromJson(receiver.Bodies()[0]).object();
    EXPECT_EQ(body["api_key"].toString(), "phc_test_key");
    const QJsonArray batch = body["batch"].toArray();
    ASSERT_EQ(batch.size(), 2);
    const QJsonObject first = batch[0].toObject();
    EXPECT_EQ(first["event"].toString(), "GameStarted");
    EXPECT_EQ(first["distinct_id"].toString(), service->InstallationId());
    EXPECT_EQ(first["properties"].toObject()["Difficulty"].toInt(), 2);
    // The version is added to the event's own parameters within the same object.
    EXPECT_EQ(first["properties"].toObject()["app_version"].toString(), "0.1.0");
    EXPECT_FALSE(QUuid::fromString(first["uuid"].toString()).isNull());
    EXPECT_TRUE(QDateTime::fromString(first["timestamp"].toString(), Qt::ISODateWithMs).isValid());
    EXPECT_EQ(service->Uploader()->FailedAttempts(), 0);
}

TEST_F(AnalyticsServiceTest, ServerErrorsAndAHangingReceiverAreRetriedWithTheSameUuids) {
    // An error answer and no answer at all must lead to the same retries; the second has to end by
    // a timeout on the service's side.
    for (const HttpReceiver::Reply fault :
         {HttpReceiver::Reply::ServerError, HttpReceiver::Reply::Hang}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Two faults and then a success make three requests, two failures and one uploaded batch.
        HttpReceiver receiver({fault, fault, HttpReceiver::Reply::Ok});
        // Both rounds use the same database. The first has emptied its queue by the end, so the
        // second uploads just its own event.
        const auto service = Open(ConfigFor(receiver.Url()));
        ASSERT_EQ(service->SendCustomEvent("GameResumed", std::nullopt), AnalyticsResult::Ok);
        ASSERT_EQ(service->Flush(), AnalyticsResult::Ok);
        log::CaptureSink capture;
        ASSERT_TRUE(WaitUntil([&] { return service->QueuedForUpload() == 0; }));
        ASSERT_EQ(receiver.Bodies().size(), 3u);
        EXPECT_EQ(receiver.Bodies()[0], receiver.Bodies()[2]);  // the same event, the same uuid
        EXPECT_EQ(service->Uploader()->FailedAttempts(), 2);
        // One warning for each failed attempt, none for the success.
        EXPECT_EQ(capture.Count(log::Level::Warning), 2u);
        EXPECT_EQ(service->Uploader()->UploadedBatches(), 1);
    }
}

TEST_F(AnalyticsServiceTest, ARefusedConnectionKeepsTheEventsAndBacksOff) {
    QUrl closed;
    {
        // The receiver is created only to obtain a port and is gone at the end of the scope, so
        // nothing listens at that address and connections are refused.
        const HttpReceiver gone({});
        closed = gone.Url();
    }
    auto service = Open(ConfigFor(closed));
    ASSERT_EQ(service->SendCustomEvent("GameResumed", std::nullopt), AnalyticsResult::Ok);
    ASSERT_EQ(service->Flush(), AnalyticsResult::Ok);
    // Three failures mean that the service has waited and tried again at least twice.
    ASSERT_TRUE(WaitUntil([&] { return service->Uploader()->FailedAttempts() >= 3; }));
    EXPECT_EQ(service->QueuedForUpload(), 1);
    service.reset();  // stops the back-off wait and joins
}

TEST_F(AnalyticsServiceTest, EventsSentButNotConfirmedBeforeAStopGoAgainAfterARestart) {
    HttpReceiver receiver({HttpReceiver::Reply::Hang});
    {
        const auto service = Open(ConfigFor(receiver.Url()));
        ASSERT_EQ(service->SendCustomEvent("GameResumed", std::nullopt), AnalyticsResult::Ok);
        ASSERT_EQ(service->Flush(), AnalyticsResult::Ok);
        // Waits until the receiver holds the request, so the stop falls between sending and
        // confirming.
        ASSERT_TRUE(WaitUntil([&] { return receiver.Bodies().size() == 1u; }));
    }  // stopped while the request hangs
    // Set before the second service opens: it uploads what is left in the queue by itself, without
    // a new event.
    receiver.SetScript({HttpReceiver::Reply::Ok});
    const auto service = Open(ConfigFor(receiver.Url()));
    ASSERT_TRUE(WaitUntil([&] { return service->QueuedForUpload() == 0; }));
    ASSERT_GE(receiver.Bodies().size(), 2u);
    // Equal bodies mean an equal uuid, by which a receiver can recognise the repeated event.
    EXPECT_EQ(receiver.Bodies().front(), receiver.Bodies().back());
}

TEST(RetryDelayTest, DoublesFromTheFirstDelayUpToTheCap) {
    const EventUploader::Timing timing{1000, 60000, 1000, 10};
    // Six failures give 1000 * 2^5 = 32000; the seventh would give 64000 and is cut to 60000. With
    // 40 failures the plain product no longer fits 32 bits, and the result must still be the cap.
    const std::vector<std::pair<int, int>> cases = {{1, 1000},  {2, 2000},  {3, 4000},
                                                    {6, 32000}, {7, 60000}, {40, 60000}};
    for (const auto& [failures, delay] : cases) {
        EXPECT_EQ(EventUploader::RetryDelayMs(failures, timing), delay) << failures;
    }
}

// `enabled` and `error` are separate because an upload that is simply not configured is off
// without being an error.
struct ConfigCase {
    const char* label;
    QByteArray json;
    bool enabled;
    bool error;
};

TEST(UploadConfigTest, ParsesOnlyHttpsOrLoopbackHostsWithAKey) {
    const std::vector<ConfigCase> cases = {
        {"shipped default", R"({"host": "", "api_key": ""})", false, false},
        {"https", R"({"host": "https://eu.example.org", "api_key": "k"})", true, false},
        {"not json", "host=x", false, true},
        {"array", "[]", false, true},
        {"file scheme", R"({"host": "file:///etc", "api_key": "k"})", false, true},
        {"plain http elsewhere", R"({"host": "http://eu.example.org", "api_key": "k"})", false,
         true},
        {"plain http to loopback", R"({"host": "http://localhost:8000", "api_key": "k"})", true,
         false},
        {"no key", R"({"host": "https://eu.example.org"})", false, true},
    };
    for (const ConfigCase& c : cases) {
        // Made anew for each case, so a message from an earlier one cannot count for the next.
        QString error;
        const UploadConfig config = UploadConfig::Parse(c.json, &error);
        EXPECT_EQ(config.IsEnabled(), c.enabled) << c.label;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.label;
    }
    QString error;
    // A path in the host is kept: "/ingest" becomes "/ingest/batch/".
    EXPECT_EQ(
        UploadConfig::Parse(R"({"host": "http://127.0.0.1:8000/ingest", "api_key": "k"})", &error)
            .BatchUrl()
            .toString(),
        "http://127.0.0.1:8000/ingest/batch/");
}

TEST(UploadConfigTest, TheShippedResourceUploadsNothingAndASettingOverridesIt) {
    MemorySettingsStore settings;
    log::CaptureSink capture;
    // Without a setting the shipped resource applies, which turns the upload off and logs nothing.
    EXPECT_FALSE(UploadConfig::Load(settings).IsEnabled());
    EXPECT_TRUE(capture.Lines().empty());
    settings.SetString(kUploadConfigSettingKey,
                       R"({"host": "https://eu.example.org", "api_key": "phc_secret"})");
    EXPECT_TRUE(UploadConfig::Load(settings).IsEnabled());
    // An invalid override turns the upload off again, although a valid one stood there before.
    settings.SetString(kUploadConfigSettingKey, R"({"host": "ftp://x", "api_key": "phc_secret"})");
    EXPECT_FALSE(UploadConfig::Load(settings).IsEnabled());
    // The count covers all three loads, so the valid override has logged no warning.
    ASSERT_EQ(capture.Count(log::Level::Warning), 1u);
    // The warning must not repeat the key from the refused setting.
    EXPECT_EQ(capture.Lines()[0].text.find("phc_secret"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
