/*
 * Collects events in memory, commits them to SQLite in batches and renders the committed rows as a
 * dashboard page. SendCustomEvent appends to pending_, and Flush empties it only once WritePending
 * has committed the whole batch, then wakes the uploader. A null db_ marks the store as
 * unavailable, and the send, flush, count and dashboard calls test it before any SQL. The uploader
 * gets the database path rather than this object's connection, so it is woken only for committed
 * rows.
 */
#include "platform/analytics/sqlite_analytics_service.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <string>
#include <utility>

#include "platform/analytics/event_validation.h"
#include "platform/log.h"

namespace quorvane {
namespace {

// Both statements can run on a database that already has the tables. AUTOINCREMENT never reuses an
// id, so id order is insertion order. The queue's primary key allows an event to wait for upload
// only once.
QStringList Schema() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS events ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE, "
                       "time_ms INTEGER NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, "
                       "installation_id TEXT NOT NULL, app_version TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS upload_queue ("
                       "event_id INTEGER PRIMARY KEY REFERENCES events(id))"),
    };
}

QString NewUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Appends the text as a quoted JSON string. Characters above the control range are copied unit by
// unit, which keeps surrogate pairs together for the later UTF-8 conversion.
void AppendJsonString(QString& json, const QString& text) {
    json += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            json += QLatin1Char('\\');
            json += c;
        } else if (u < 0x20) {
            json += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
        } else {
            json += c;
        }
    }
    json += QLatin1Char('"');
}

std::string Quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

SqliteAnalyticsService::SqliteAnalyticsService(Options options, SettingsStore& settings,
                                               MainThreadQueue& queue)
    : options_(std::move(options)), settings_(settings), queue_(queue) {
    // A null text would be stored as NULL and fail every commit.
    if (options_.appVersion.isEmpty()) {
        options_.appVersion = QStringLiteral("unknown");
    }
    // Done before the database is opened, so the id exists even when the store does not;
    // ReadDashboardData reports it in both cases.
    EnsureInstallationId();
    SqliteDatabase::OpenResult opened = SqliteDatabase::Open(
        options_.databasePath, Schema(), QStringLiteral("Analytics store"), true);
    db_ = std::move(opened.database);
    if (!db_) {
        // Open() may have logged the problem already; this keeps it to one warning.
        if (!opened.warned) {
            log::Warning("Analytics store " + Quoted(options_.databasePath) +
                         " could not be opened (" + opened.reason.toStdString() +
                         "); events will not be recorded");
        }
        return;
    }
    pending_.reserve(static_cast<std::size_t>(options_.maxPending));
    // One timeout serves a whole burst of sends; SendCustomEvent starts the timer again for the
    // next burst.
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(options_.flushDelayMs);
    QObject::connect(&flushTimer_, &QTimer::timeout, [this] {
        // Flush() has logged the failure; the events stay queued for the next try.
        static_cast<void>(Flush());
    });
    // Created only after the database has opened with its schema; uploader_ otherwise stays null,
    // which Flush checks.
    if (options_.upload.IsEnabled()) {
        uploader_ = std::make_unique<EventUploader>(options_.databasePath, options_.upload,
                                                    options_.uploadTiming);
    }
}

// The order matters: the last Flush may wake the uploader, so the uploader has to exist until the
// flush is over. A failure here can no longer be retried, as pending_ goes with the object.
SqliteAnalyticsService::~SqliteAnalyticsService() {
    flushTimer_.stop();
    static_cast<void>(Flush());
    uploader_.reset();
}

void SqliteAnalyticsService::EnsureInstallationId() {
    const QString key = QString::fromLatin1(kInstallationIdKey);
    installationId_ = settings_.GetString(key, QString());
    // A missing, empty or malformed setting parses to a null UUID and is replaced; a valid one is
    // kept, so the id stays the same between runs.
    if (QUuid::fromString(installationId_).isNull()) {
        installationId_ = NewUuid();
        settings_.SetString(key, installationId_);
        // The store logs a failed save; the id still serves this run.
        static_cast<void>(settings_.Save());
    }
}

QByteArray SqliteAnalyticsService::ParametersJson(
    const std::optional<AnalyticsParameters>& parameters) {
    // Written by hand: QJsonObject would sort the keys, and the caller's order is kept.
    QString json = QStringLiteral("{");
    if (parameters) {
        for (const AnalyticsParameter& parameter : *parameters) {
            // The opening brace alone has size 1, so a comma comes before each entry but the
            // first: level = 3 and mode = "easy" give {"level":3,"mode":"easy"}.
            if (json.size() > 1) {
                json += QLatin1Char(',');
            }
            AppendJsonString(json, parameter.key);
            json += QLatin1Char(':');
            if (const auto* text = std::get_if<QString>(&parameter.value)) {
                AppendJsonString(json, *text);
            } else {
                // std::get throws if the value holds neither text nor an int32, so a new value
                // type needs its own branch here.
                json += QString::number(std::get<std::int32_t>(parameter.value));
            }
        }
    }
    json += QLatin1Char('}');
    return json.toUtf8();
}

AnalyticsResult SqliteAnalyticsService::SendCustomEvent(
    const QString& name, const std::optional<AnalyticsParameters>& parameters) {
    if (!db_) {
        return AnalyticsResult::StorageUnavailable;
    }
    if (const AnalyticsResult result = ValidateEvent(name, parameters);
        result != AnalyticsResult::Ok) {
        return result;
    }
    // The time and UUID are taken at the send, not at the commit, so a delayed or repeated flush
    // does not change them.
    pending_.push_back(StoredEvent{NewUuid(), QDateTime::currentMSecsSinceEpoch(), name,
                                   ParametersJson(parameters), installationId_,
                                   options_.appVersion});
    // With maxPending = 500, the 500th waiting event flushes at once. If that fails, each later
    // send tries again and still returns Ok, as its event is queued. At 1000 the oldest is
    // dropped, leaving 999, and the caller gets StorageWriteFailed.
    if (pending_.size() >= static_cast<std::size_t>(options_.maxPending)) {
        const AnalyticsResult flushed = Flush();
        // Past twice the limit the store has been failing for a while: drop the oldest.
        if (flushed != AnalyticsResult::Ok &&
            pending_.size() >= 2 * static_cast<std::size_t>(options_.maxPending)) {
            pending_.erase(pending_.begin());
            return AnalyticsResult::StorageWriteFailed;
        }
    } else if (!flushTimer_.isActive()) {
        flushTimer_.start();
    }
    return AnalyticsResult::Ok;
}

AnalyticsResult SqliteAnalyticsService::Flush() {
    if (!db_) {
        return AnalyticsResult::StorageUnavailable;
    }
    // The whole queue is about to be written, so a pending timeout has nothing left to do.
    flushTimer_.stop();
    if (pending_.empty()) {
        return AnalyticsResult::Ok;
    }
    if (!WritePending()) {
        return AnalyticsResult::StorageWriteFailed;
    }
    // Reached only after a commit. Clearing earlier would lose the batch on a failed write.
    pending_.clear();
    if (uploader_) {
        uploader_->Wake();
    }
    return AnalyticsResult::Ok;
}

// Writes all of pending_ or nothing. A partly stored batch would break the retry, since its uuids
// would hit the UNIQUE constraint.
bool SqliteAnalyticsService::WritePending() {
    QSqlDatabase& db = db_->Connection();
    // Callers pass an error object fetched before the call, so the rollback cannot replace the
    // message that is logged.
    const auto fail = [&](const QSqlError& error) {
        db.rollback();
        log::Warning("Analytics events could not be stored in " + Quoted(options_.databasePath) +
                     ": " + error.text().toStdString());
        return false;
    };
    if (!db.transaction()) {
        return fail(db.lastError());
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO events (uuid, time_ms, name, params, installation_id, app_version) "
            "VALUES (?, ?, ?, ?, ?, ?)"))) {
        return fail(insert.lastError());
    }
    QSqlQuery enqueue(db);
    // Events stored while uploading is off get no queue row, so turning it on later does not
    // enqueue them here.
    const bool uploading = options_.upload.IsEnabled();
    if (uploading &&
        !enqueue.prepare(QStringLiteral("INSERT INTO upload_queue (event_id) VALUES (?)"))) {
        return fail(enqueue.lastError());
    }
    // The statements are prepared once and only rebound for each event.
    for (const StoredEvent& event : pending_) {
        insert.bindValue(0, event.uuid);
        insert.bindValue(1, static_cast<qint64>(event.timeMs));
        insert.bindValue(2, event.name);
        // Bound as a QString so that the column holds text; a QByteArray would be bound as a blob.
        insert.bindValue(3, QString::fromUtf8(event.parametersJson));
        insert.bindValue(4, event.installationId);
        insert.bindValue(5, event.appVersion);
        if (!insert.exec()) {
            return fail(insert.lastError());
        }
        if (uploading) {
            // Ties the queue row to the event just inserted; the shared transaction means neither
            // row is stored without the other.
            enqueue.bindValue(0, insert.lastInsertId());
            if (!enqueue.exec()) {
                return fail(enqueue.lastError());
            }
        }
    }
    if (!db.commit()) {
        return fail(db.lastError());
    }
    return true;
}

// Returns -1 also when the query fails, so 0 really means an empty queue.
std::int64_t SqliteAnalyticsService::QueuedForUpload() {
    if (!db_) {
        return -1;
    }
    QSqlQuery query(db_->Connection());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM upload_queue")) || !query.next()) {
        return -1;
    }
    return query.value(0).toLongLong();
}

// Each query stands alone: one that fails leaves its part of the result at its default and the
// others still run. Events still in pending_ are not counted.
DashboardData SqliteAnalyticsService::ReadDashboardData(int latestCount) {
    DashboardData data;
    data.installationId = installationId_;
    data.databasePath = QDir::toNativeSeparators(options_.databasePath);
    if (!db_) {
        return data;
    }
    QSqlQuery query(db_->Connection());
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM events")) && query.next()) {
        data.totalEvents = query.value(0).toLongLong();
    }
    // Equal counts are ordered by name, which keeps the list stable between refreshes.
    if (query.exec(QStringLiteral(
            "SELECT name, COUNT(*) FROM events GROUP BY name ORDER BY COUNT(*) DESC, name"))) {
        while (query.next()) {
            data.countsByEvent.emplace_back(query.value(0).toString(), query.value(1).toLongLong());
        }
    }
    // SQLite's unixepoch takes seconds, hence the integer division: 86,400,500 ms becomes 86,400
    // s, the start of the second day of the epoch. Days are cut at midnight UTC, not local time.
    if (query.exec(QStringLiteral("SELECT strftime('%Y-%m-%d', time_ms / 1000, 'unixepoch') AS "
                                  "day, COUNT(*) FROM events GROUP BY day ORDER BY day DESC"))) {
        while (query.next()) {
            data.countsByDay.emplace_back(query.value(0).toString(), query.value(1).toLongLong());
        }
    }
    // Newest by insertion, not by time_ms, so a changed system clock does not reorder the list.
    query.prepare(
        QStringLiteral("SELECT uuid, time_ms, name, params, installation_id, "
                       "app_version FROM events ORDER BY id DESC LIMIT ?"));
    query.addBindValue(latestCount);
    if (query.exec()) {
        while (query.next()) {
            data.latest.push_back(
                StoredEvent{query.value(0).toString(), query.value(1).toLongLong(),
                            query.value(2).toString(), query.value(3).toString().toUtf8(),
                            query.value(4).toString(), query.value(5).toString()});
        }
    }
    return data;
}

void SqliteAnalyticsService::FetchDataDashboardUrl(
    std::function<void(const QString& url)> onSuccess,
    std::function<void(const QString& reason)> onFailure) {
    QString failure;
    QString url;
    if (!db_) {
        failure = QStringLiteral("the event store is unavailable");
    } else {
        // Puts the newest events on the page. A failure is only logged, as the rows committed
        // earlier can still be shown.
        if (Flush() != AnalyticsResult::Ok) {
            log::Warning("Analytics dashboard shows only the events stored so far");
        }
        // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed
        // write leaves the previous page as it was.
        QSaveFile file(options_.dashboardPath);
        if (file.open(QIODevice::WriteOnly) &&
            file.write(RenderDashboardHtml(ReadDashboardData()).toUtf8()) >= 0 && file.commit()) {
            // Made absolute because a relative path would not give a complete file URL.
            url = QUrl::fromLocalFile(QFileInfo(options_.dashboardPath).absoluteFilePath())
                      .toString();
        } else {
            failure = QStringLiteral("the page could not be written to ") + options_.dashboardPath +
                      QStringLiteral(": ") + file.errorString();
        }
    }
    // Handlers run later, never inside the caller's frame, as a network fetch would.
    if (failure.isEmpty()) {
        queue_.Post([onSuccess = std::move(onSuccess), url] {
            if (onSuccess) {
                onSuccess(url);
            }
        });
    } else {
        queue_.Post([onFailure = std::move(onFailure), failure] {
            if (onFailure) {
                onFailure(failure);
            }
        });
    }
}

}  // namespace quorvane
