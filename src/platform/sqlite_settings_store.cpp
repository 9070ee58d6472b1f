/*
 * Keeps the settings in memory and touches the database just at construction and in Save(). The
 * constructor opens the file and copies all rows into `values_`; the getters, setters and
 * DeleteKey() then work on that copy alone, so a change is lost unless Save() follows.
 * `saveBlocked_` is set during construction when existing data stayed out of reach, and from then
 * on Save() refuses.
 */
#include "platform/sqlite_settings_store.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <string>
#include <utility>

#include "platform/log.h"

namespace quorvane {
namespace {

const QString kWhat = QStringLiteral("Settings store");

QStringList Schema() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings ("
                       "key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")};
}

std::string Quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(QString filePath) : filePath_(std::move(filePath)) {
    // If the open fails, Load() is skipped and OpenDatabase() has already decided whether to block
    // saving. Here the file opened but its rows could not be read, so writing the partial copy
    // would destroy them.
    if (OpenDatabase(true) && !Load()) {
        saveBlocked_ = true;
        db_.reset();
    }
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

bool SqliteSettingsStore::OpenDatabase(bool atStart) {
    // This has to be asked before Open(), which may create the file or move it aside.
    const bool existed = QFileInfo::exists(filePath_) || QFileInfo(filePath_).isSymLink();
    SqliteDatabase::OpenResult opened = SqliteDatabase::Open(filePath_, Schema(), kWhat, true);
    if (opened.database) {
        db_ = std::move(opened.database);
        return true;
    }
    // An attempt made from Save() does not set the block, so the next save can try again.
    if (existed && atStart) {
        // Something is there that we could neither read nor move: keep our hands off it.
        saveBlocked_ = true;
    }
    if (!opened.warned) {
        log::Warning("Settings store " + Quoted(filePath_) + " could not be opened (" +
                     opened.reason.toStdString() + "); " +
                     (saveBlocked_ ? "it will not be overwritten and the game goes on with defaults"
                                   : "settings will not be saved"));
    }
    return false;
}

bool SqliteSettingsStore::Load() {
    QSqlQuery query(db_->Connection());
    if (!query.exec(QStringLiteral("SELECT key, value FROM settings"))) {
        log::Warning("Settings store " + Quoted(filePath_) + " could not be read (" +
                     query.lastError().text().toStdString() +
                     "); it will not be overwritten and the game goes on with defaults");
        return false;
    }
    while (query.next()) {
        const QString key = query.value(0).toString();
        const QVariant value = query.value(1);
        // The value column has no declared type, so SQLite keeps the kind that was stored: the
        // number 3 comes back as an integer and the text "3" as a string. Anything that is not an
        // integer is read as text.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            values_.SetInt(key, value.toInt());
        } else {
            values_.SetString(key, value.toString());
        }
    }
    return true;
}

bool SqliteSettingsStore::HasKey(const QString& key) const {
    return values_.HasKey(key);
}

int SqliteSettingsStore::GetInt(const QString& key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

QString SqliteSettingsStore::GetString(const QString& key, const QString& defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void SqliteSettingsStore::SetInt(const QString& key, int value) {
    values_.SetInt(key, value);
}

void SqliteSettingsStore::SetString(const QString& key, const QString& value) {
    values_.SetString(key, value);
}

void SqliteSettingsStore::DeleteKey(const QString& key) {
    values_.DeleteKey(key);
}

bool SqliteSettingsStore::Save() {
    if (saveBlocked_) {
        log::Warning("Settings not saved: " + Quoted(filePath_) +
                     " holds data that could not be read");
        return false;
    }
    // There is no connection here if the constructor could not make one and found no file to
    // protect.
    if (!db_ && !OpenDatabase(false)) {
        return false;
    }
    return WriteAll();
}

// Replaces the whole table inside one transaction, so a failure at any step leaves the previous
// rows in place.
bool SqliteSettingsStore::WriteAll() {
    QSqlDatabase& db = db_->Connection();
    // The error passed in is a copy taken before the rollback, so the rollback cannot change what
    // is logged.
    const auto fail = [&](const QSqlError& error) {
        db.rollback();
        log::Warning("Settings could not be saved to " + Quoted(filePath_) + ": " +
                     error.text().toStdString());
        return false;
    };
    if (!db.transaction()) {
        return fail(db.lastError());
    }
    QSqlQuery clear(db);
    // Emptying the table first is what carries DeleteKey() into the file, since the inserts below
    // know just the keys that remain.
    if (!clear.exec(QStringLiteral("DELETE FROM settings"))) {
        return fail(clear.lastError());
    }
    QSqlQuery insert(db);
    // Prepared once, then run again for each key with new bound values.
    if (!insert.prepare(QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?)"))) {
        return fail(insert.lastError());
    }
    const QHash<QString, QVariant>& values = values_.Values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        insert.bindValue(0, it.key());
        insert.bindValue(1, it.value());
        if (!insert.exec()) {
            return fail(insert.lastError());
        }
    }
    if (!db.commit()) {
        return fail(db.lastError());
    }
    return true;
}

}  // namespace quorvane
