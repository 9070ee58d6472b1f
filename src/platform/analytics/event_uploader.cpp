/*
 * Empties the upload queue from a worker thread. Run sleeps until woken, then repeats one cycle:
 * NextBatch reads the oldest events, Post sends them, and ForgetUploaded removes them from the
 * queue once they are accepted. A failed batch stays queued and is read again after a growing
 * delay. The database connection and the network manager are created inside Run and stay on its
 * thread; callers reach it through the woken_ flag, the stop request and the atomic counters.
 */
#include "platform/analytics/event_uploader.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/sqlite_database.h"

namespace quorvane {
namespace {

// Both members cover the same events, so deleting by `ids` clears exactly what `body` carried.
struct Batch {
    std::vector<qint64> ids;
    QByteArray body;
};

// Columns are read by position, so these indexes must follow the SELECT in NextBatch. Parameters
// that do not parse as a JSON object give an empty one, and the event still goes out.
QJsonObject CaptureRecord(const QSqlQuery& row) {
    QJsonObject properties = QJsonDocument::fromJson(row.value(4).toByteArray()).object();
    // Inserted after the stored parameters, so it replaces a stored key of the same name.
    properties.insert(QStringLiteral("app_version"), row.value(6).toString());
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(row.value(2).toLongLong(), Qt::UTC);
    return QJsonObject{
        {QStringLiteral("event"), row.value(3).toString()},
        {QStringLiteral("distinct_id"), row.value(5).toString()},
        {QStringLiteral("properties"), properties},
        {QStringLiteral("timestamp"), time.toString(Qt::ISODateWithMs)},
        {QStringLiteral("uuid"), row.value(1).toString()},
    };
}

// The oldest queued events, or none when the queue is empty or cannot be read.
std::optional<Batch> NextBatch(SqliteDatabase& db, const QString& apiKey, int size) {
    QSqlQuery query(db.Connection());
    query.prepare(QStringLiteral(
        "SELECT e.id, e.uuid, e.time_ms, e.name, e.params, e.installation_id, e.app_version "
        "FROM upload_queue q JOIN events e ON e.id = q.event_id ORDER BY e.id LIMIT ?"));
    query.addBindValue(size);
    if (!query.exec()) {
        log::Warning("Analytics upload could not read its queue: " +
                     query.lastError().text().toStdString());
        return std::nullopt;
    }
    Batch batch;
    QJsonArray records;
    while (query.next()) {
        batch.ids.push_back(query.value(0).toLongLong());
        records.append(CaptureRecord(query));
    }
    if (batch.ids.empty()) {
        return std::nullopt;
    }
    batch.body = QJsonDocument(QJsonObject{{QStringLiteral("api_key"), apiKey},
                                           {QStringLiteral("batch"), records}})
                     .toJson(QJsonDocument::Compact);
    return batch;
}

// Builds one marker per id, so three ids give IN (?,?,?). The list is not empty here, because
// NextBatch returns nothing rather than an empty batch.
void ForgetUploaded(SqliteDatabase& db, const std::vector<qint64>& ids) {
    QStringList placeholders;
    placeholders.reserve(static_cast<qsizetype>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        placeholders.append(QStringLiteral("?"));
    }
    QSqlQuery query(db.Connection());
    query.prepare(QStringLiteral("DELETE FROM upload_queue WHERE event_id IN (%1)")
                      .arg(placeholders.join(QLatin1Char(','))));
    for (const qint64 id : ids) {
        query.addBindValue(id);
    }
    if (!query.exec()) {
        // They go again; the backend drops the repeats by UUID.
        log::Warning("Analytics upload could not clear sent events: " +
                     query.lastError().text().toStdString());
    }
}

// Blocks this thread until the answer, the timeout or a stop. True for a 2xx answer.
bool Post(QNetworkAccessManager& network, const QUrl& url, const QByteArray& body, int timeoutMs,
          std::stop_token stop, QString& failure) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // On timeout Qt aborts the reply, which also emits finished and so ends the wait below.
    request.setTransferTimeout(timeoutMs);
    const std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    {
        // A stop comes from another thread, so quit is queued to this thread's loop; a stop that
        // lands just before exec is then still handled once the loop runs. The callback is
        // destroyed before `wait`, and its destructor waits for a call in progress.
        const std::stop_callback onStop(stop, [&wait] {
            QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // finished is not emitted twice, so entering the loop after it would wait for nothing.
        if (!stop.stop_requested() && !reply->isFinished()) {
            wait.exec();
        }
    }
    if (!reply->isFinished()) {
        reply->abort();
        failure = QStringLiteral("stopped");
        return false;
    }
    // A refused connection has no status attribute, which reads as 0 and selects the reply's own
    // error text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300) {
        return true;
    }
    failure = status != 0 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
    return false;
}

}  // namespace

EventUploader::EventUploader(QString databasePath, UploadConfig config, Timing timing)
    : databasePath_(std::move(databasePath)),
      config_(std::move(config)),
      timing_(timing),
      thread_([this](std::stop_token stop) { Run(std::move(stop)); }) {}

EventUploader::~EventUploader() {
    // Wakes Run wherever it waits: both condition waits take the stop token, and Post registers a
    // callback on it.
    thread_.request_stop();
    thread_.join();
}

void EventUploader::Wake() {
    {
        const std::lock_guard lock(mutex_);
        // Stays set until Run next waits, so a Wake during an upload is kept, and several merge
        // into one.
        woken_ = true;
    }
    wake_.notify_one();
}

int EventUploader::RetryDelayMs(int failures, const Timing& timing) {
    // With a first delay of 2000 and a cap of 600000, failure 1 waits 2000 ms, failure 5 waits
    // 32000, and failure 10 would wait 1024000 but gets the cap. Limiting the shift to 30 keeps
    // the 64-bit product from overflowing.
    const int doublings = std::clamp(failures - 1, 0, 30);
    const long long delay = static_cast<long long>(timing.firstRetryMs) << doublings;
    return static_cast<int>(std::min<long long>(delay, timing.maxRetryMs));
}

void EventUploader::Run(std::stop_token stop) {
    // Opened here and not in the constructor, because a Qt SQL connection may be used only by the
    // thread that created it.
    SqliteDatabase::OpenResult opened =
        SqliteDatabase::Open(databasePath_, {}, QStringLiteral("Analytics store"), false);
    if (!opened.database) {
        log::Warning("Analytics upload off: the event store could not be opened (" +
                     opened.reason.toStdString() + ")");
        return;
    }
    SqliteDatabase& db = *opened.database;
    QNetworkAccessManager network;
    const QUrl url = config_.BatchUrl();
    int failures = 0;
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return woken_; });
            // Cleared before the queue is read, so events committed after that read set it again
            // and cause another look.
            woken_ = false;
        }
        while (!stop.stop_requested()) {
            std::optional<Batch> batch = NextBatch(db, config_.apiKey, timing_.batchSize);
            // An empty queue and a failed read both lead back to waiting for the next Wake.
            if (!batch) {
                break;
            }
            QString failure;
            if (Post(network, url, batch->body, timing_.requestTimeoutMs, stop, failure)) {
                ForgetUploaded(db, batch->ids);
                uploadedBatches_.fetch_add(1);
                failures = 0;
                // Goes on without a pause: with a batch size of 100, 250 queued events go as 100,
                // 100 and 50.
                continue;
            }
            // A request cut short by shutdown does not count as a failed attempt.
            if (stop.stop_requested()) {
                break;
            }
            ++failures;
            failedAttempts_.fetch_add(1);
            const int delay = RetryDelayMs(failures, timing_);
            log::Warning("Analytics upload failed (" + failure.toStdString() +
                         "); trying again in " + std::to_string(delay) + " ms");
            std::unique_lock lock(mutex_);
            // The predicate is always false, so a Wake does not shorten the delay; only its end or
            // a stop does.
            wake_.wait_for(lock, stop, std::chrono::milliseconds(delay), [] { return false; });
        }
    }
}

}  // namespace quorvane
