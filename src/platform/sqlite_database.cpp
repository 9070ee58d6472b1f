/*
 * Opens an SQLite file, checks it and brings it to a known state before anyone else gets the
 * connection. Open() builds a connection and lets Prepare() do the work; if that fails on a file
 * that was already there, is not locked and may be replaced, MoveAside() renames it and a second
 * connection is prepared on the same path. A caller thus receives either a fully prepared database
 * or a null pointer with a reason.
 */
#include "platform/sqlite_database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <utility>

#include "platform/log.h"

namespace quorvane {
namespace {

QString NextConnectionName() {
    // Qt keeps connections in a process-wide table by name, and adding a name again replaces the
    // earlier connection, so each gets its own number.
    static std::atomic<int> counter{0};
    return QStringLiteral("quorvane-sqlite-%1").arg(counter.fetch_add(1));
}

// SQLITE_BUSY and SQLITE_LOCKED: someone else holds the file, which says nothing about it.
bool IsBusy(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool MoveAside(const QString& path, const QString& aside) {
    // A directory in the way cannot be removed with QFile; rename it over nothing instead.
    if (QFileInfo(aside).isDir()) {
        return false;
    }
    // QFile::rename does not overwrite, so an older copy has to go first. If it cannot be removed,
    // the rename below fails and reports that.
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        return false;
    }
    // The journal files belong to the damaged file, never to the new one.
    QFile::remove(aside + QStringLiteral("-wal"));
    // The results are ignored because these files are often absent. The log goes along with its
    // database, as it may hold commits not yet copied into it.
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    // This is just a shared index into the log, which SQLite rebuilds when needed, so it is
    // deleted and not kept.
    QFile::remove(path + QStringLiteral("-shm"));
    return true;
}

}  // namespace

SqliteDatabase::SqliteDatabase(QString path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName)) {
    // This registers the connection without touching the file; Prepare() opens it.
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path_);
}

SqliteDatabase::~SqliteDatabase() {
    db_.close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed by name, so the
    // member lets go of it first. Queries on this connection must be gone by then too.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool SqliteDatabase::Exec(const QString& sql, QString* error) {
    QSqlQuery query(db_);
    if (query.exec(sql)) {
        return true;
    }
    if (error != nullptr) {
        *error = query.lastError().text();
    }
    return false;
}

// The first failing step ends the work and gives the reason. `busy` is set just for lock errors,
// so a failed check or a refused journal mode counts as a fault of the file.
QString SqliteDatabase::Prepare(const QStringList& schema, bool& busy) {
    busy = false;
    if (!db_.open()) {
        busy = IsBusy(db_.lastError());
        return db_.lastError().text();
    }
    const auto run = [&](const QString& sql) -> QString {
        QSqlQuery query(db_);
        if (!query.exec(sql)) {
            busy = busy || IsBusy(query.lastError());
            return query.lastError().text();
        }
        return {};
    };
    // This comes first so that the statements after it wait up to 1000 ms for a lock before they
    // fail as busy.
    QString failure = run(QStringLiteral("PRAGMA busy_timeout = 1000"));
    if (!failure.isEmpty()) {
        return failure;
    }
    {
        // The block ends the query, so that it is not still active when the journal mode is
        // changed below.
        QSqlQuery check(db_);
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            busy = IsBusy(check.lastError());
            return check.lastError().text();
        }
        // A sound file gives a single row "ok"; otherwise the rows describe the damage.
        if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
            return QStringLiteral("integrity check failed");
        }
    }
    {
        QSqlQuery mode(db_);
        if (!mode.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
            busy = IsBusy(mode.lastError());
            return mode.lastError().text();
        }
        // The statement can succeed without switching: it answers with the mode now in force, so
        // an answer such as "delete" is a failure here.
        if (!mode.next() ||
            mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            return QStringLiteral("the WAL journal could not be set up");
        }
    }
    // A kill loses nothing committed under NORMAL in WAL mode; only a power cut may lose the
    // latest commits, and it never corrupts the file.
    failure = run(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // These run at each open, on existing files too, so they must tolerate tables that are already
    // there.
    for (const QString& statement : schema) {
        if (!failure.isEmpty()) {
            break;
        }
        failure = run(statement);
    }
    return failure;
}

SqliteDatabase::OpenResult SqliteDatabase::Open(const QString& path, const QStringList& schema,
                                                const QString& what, bool recover) {
    OpenResult result;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; counting the link itself makes it
    // fail the regular file test below.
    const bool existed = info.exists() || info.isSymLink();
    bool busy = false;
    if (existed && !info.isFile()) {
        // A pipe would block the first read forever; a directory cannot hold a database.
        result.reason = QStringLiteral("it is not a regular file");
    } else {
        // On failure this connection is destroyed at the end of the block, which closes the file
        // before it is renamed.
        std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(path, NextConnectionName()));
        result.reason = db->Prepare(schema, busy);
        if (result.reason.isEmpty()) {
            result.status = Status::Opened;
            result.database = std::move(db);
            return result;
        }
    }
    // A file that was not there before leaves nothing to rescue, and a locked one may be perfectly
    // sound.
    if (!existed || busy || !recover) {
        return result;
    }
    const QString aside = path + QStringLiteral(".corrupt");
    if (!MoveAside(path, aside)) {
        result.reason += QStringLiteral("; it could not be moved aside");
        return result;
    }
    std::unique_ptr<SqliteDatabase> fresh(new SqliteDatabase(path, NextConnectionName()));
    const QString freshFailure = fresh->Prepare(schema, busy);
    if (!freshFailure.isEmpty()) {
        log::Warning((what + QStringLiteral(" ") + Quoted(path) +
                      QStringLiteral(" was unusable (") + result.reason +
                      QStringLiteral("); moved it aside as ") + Quoted(aside) +
                      QStringLiteral(", but a new one could not be made: ") + freshFailure)
                         .toStdString());
        // The reason now tells why the new file failed; the old file's fault is in the log line
        // above, and `warned` keeps the caller from logging again.
        result.reason = freshFailure;
        result.warned = true;
        return result;
    }
    log::Warning((what + QStringLiteral(" ") + Quoted(path) + QStringLiteral(" was unusable (") +
                  result.reason + QStringLiteral("); moved it aside as ") + Quoted(aside) +
                  QStringLiteral(" and started a new one"))
                     .toStdString());
    result.status = Status::Recreated;
    result.database = std::move(fresh);
    return result;
}

}  // namespace quorvane
