#pragma once
// The analytics service: events kept in a local SQLite database (WAL journal), uploaded in
// batches when an upload is configured, and shown to the user on a local dashboard page.
//
// SendCustomEvent validates the event and queues it in memory (no disk or network work on the
// caller's thread); queued events are committed in one transaction by Flush(), which also runs
// by itself shortly after a send (flushDelayMs) and whenever maxPending events wait. Each row
// holds a random UUID, the UTC time in ms, the name, the parameters as JSON, the anonymous
// installation id (a random UUID made once and kept in the settings store under
// "analytics_installation_id") and the application version.
//
// A database that is not one, or cannot be read, is moved aside as "<file>.corrupt" and a new
// one made (one warning); when none can be opened at all, sends return StorageUnavailable and
// the game goes on. A commit that fails keeps the events queued for the next flush (at most
// maxPending + the events of one frame) and returns StorageWriteFailed.
//
// The dashboard is written to dashboardPath and handed out as a file:// URL through the
// main-thread queue. Main thread only; the uploader's thread ends with the service.

#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/analytics/analytics_service.h"
#include "platform/analytics/data_dashboard.h"
#include "platform/analytics/event_uploader.h"
#include "platform/analytics/stored_event.h"
#include "platform/analytics/upload_config.h"
#include "platform/main_thread_queue.h"
#include "platform/settings_store.h"
#include "platform/sqlite_database.h"

namespace quorvane {

class SqliteAnalyticsService final : public AnalyticsService {
  public:
    struct Options {
        QString databasePath;
        QString dashboardPath;
        QString appVersion;
        UploadConfig upload;  // disabled: nothing is uploaded
        EventUploader::Timing uploadTiming;
        int flushDelayMs = 1000;
        int maxPending = 500;
    };

    SqliteAnalyticsService(Options options, SettingsStore& settings, MainThreadQueue& queue);
    // Flushes what is queued, then stops and joins the uploader.
    ~SqliteAnalyticsService() override;

    [[nodiscard]] AnalyticsResult SendCustomEvent(
        const QString& name, const std::optional<AnalyticsParameters>& parameters) override;
    [[nodiscard]] AnalyticsResult Flush() override;
    void FetchDataDashboardUrl(std::function<void(const QString& url)> onSuccess,
                               std::function<void(const QString& reason)> onFailure) override;

    [[nodiscard]] bool IsAvailable() const { return db_ != nullptr; }
    [[nodiscard]] const QString& InstallationId() const { return installationId_; }
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }
    // Committed events not yet accepted by the upload backend; -1 when the store is unavailable.
    [[nodiscard]] std::int64_t QueuedForUpload();
    // Null when no upload is configured.
    [[nodiscard]] const EventUploader* Uploader() const { return uploader_.get(); }
    // What the dashboard shows, read from the committed events.
    [[nodiscard]] DashboardData ReadDashboardData(int latestCount = 50);
    [[nodiscard]] static QByteArray ParametersJson(
        const std::optional<AnalyticsParameters>& parameters);

    static constexpr const char* kInstallationIdKey = "analytics_installation_id";

  private:
    void EnsureInstallationId();
    [[nodiscard]] bool WritePending();

    Options options_;
    SettingsStore& settings_;
    MainThreadQueue& queue_;
    QString installationId_;
    std::unique_ptr<SqliteDatabase> db_;
    std::vector<StoredEvent> pending_;
    QTimer flushTimer_;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace quorvane
