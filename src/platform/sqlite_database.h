#pragma once
// One SQLite connection through Qt SQL, in WAL mode, checked at open. Shared by the settings
// store and the analytics event store.
//
// Open() creates the file when it is missing, runs the schema statements and a quick
// integrity check. When `recover` is set, a file that is not a regular file, cannot be opened,
// is not a database or fails the check is renamed aside as "<path>.corrupt" (replacing an older
// one) with one warning, and a new database is made in its place. A database that another
// process holds locked is never moved aside. A connection belongs to the thread that opened it.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace quorvane {

class SqliteDatabase {
  public:
    enum class Status {
        Opened,       // the file was sound (or new)
        Recreated,    // the old file was moved aside and a new one made
        Unavailable,  // no usable database; see `reason`
    };

    struct OpenResult {
        Status status = Status::Unavailable;
        std::unique_ptr<SqliteDatabase> database;  // null when Unavailable
        QString reason;                            // why it was moved aside or is unavailable
        bool warned = false;                       // Open() already logged the failure
    };

    // `what` names the store in log lines ("Settings store").
    [[nodiscard]] static OpenResult Open(const QString& path, const QStringList& schema,
                                         const QString& what, bool recover);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    [[nodiscard]] QSqlDatabase& Connection() { return db_; }
    [[nodiscard]] const QString& Path() const { return path_; }
    // Runs one statement; on failure puts the driver's message in `error` (when given).
    bool Exec(const QString& sql, QString* error = nullptr);

  private:
    SqliteDatabase(QString path, QString connectionName);
    // Empty on success, otherwise the reason; `busy` tells a lock held elsewhere.
    QString Prepare(const QStringList& schema, bool& busy);

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
};

}  // namespace quorvane
