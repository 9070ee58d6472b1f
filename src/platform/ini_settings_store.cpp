/*
 * Keeps every setting in an in-memory store and treats the file as a snapshot: the constructor
 * reads the file once, getters and setters touch memory only, and Save() replaces the file's
 * contents with what memory holds. A file with a format error is copied aside and rewritten at
 * once from the readable values. If that copy fails, saving stays blocked for the life of the
 * object, while reads and changes in memory go on.
 */
#include "platform/ini_settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <string>
#include <utility>

#include "platform/log.h"

namespace quorvane {
namespace {

std::string Quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

// Hand-edited files may hold unquoted commas, which QSettings reads as a list.
QString AsText(const QVariant& value) {
    // A line such as x=1,2 arrives as the list "1" and "2" and becomes the text "1,2" again.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',')
                                                    : value.toString();
}

}  // namespace

IniSettingsStore::IniSettingsStore(QString filePath) : filePath_(std::move(filePath)) {
    Load();
}

void IniSettingsStore::Load() {
    QSettings::Status status = QSettings::NoError;
    {
        // The inner scope destroys this reader before recovery copies, removes and rewrites the
        // same file.
        const QSettings file(filePath_, QSettings::IniFormat);
        for (const QString& key : file.allKeys()) {
            values_.SetString(key, AsText(file.value(key)));
        }
        status = file.status();
    }
    if (status == QSettings::FormatError) {
        RecoverFromCorruptFile();
    } else if (status != QSettings::NoError) {
        log::Warning("Settings file " + Quoted(filePath_) + " could not be read");
    }
}

void IniSettingsStore::RecoverFromCorruptFile() {
    const QString aside = filePath_ + ".corrupt";
    // QFile::copy() refuses to overwrite, so a copy left from an earlier corruption must go first;
    // only the latest one is kept.
    QFile::remove(aside);
    if (!QFile::copy(filePath_, aside)) {
        saveBlocked_ = true;
        log::Warning("Settings file " + Quoted(filePath_) +
                     " is corrupt and could not be copied aside; it will not be overwritten");
        return;
    }
    log::Warning("Settings file " + Quoted(filePath_) + " is corrupt; kept a copy as " +
                 Quoted(aside) + " and went on with the values that could be read");
    // Rewrite it with what was read, so that later saves start from a sound file.
    QFile::remove(filePath_);
    // The result can be dropped because Save() logs its own failures and the values stay in memory
    // for a later save.
    static_cast<void>(Save());
}

bool IniSettingsStore::HasKey(const QString& key) const {
    return values_.HasKey(key);
}

int IniSettingsStore::GetInt(const QString& key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

QString IniSettingsStore::GetString(const QString& key, const QString& defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void IniSettingsStore::SetInt(const QString& key, int value) {
    values_.SetInt(key, value);
}

void IniSettingsStore::SetString(const QString& key, const QString& value) {
    values_.SetString(key, value);
}

void IniSettingsStore::DeleteKey(const QString& key) {
    values_.DeleteKey(key);
}

bool IniSettingsStore::Save() {
    if (saveBlocked_) {
        log::Warning("Settings not saved: " + Quoted(filePath_) + " is corrupt and not copied");
        return false;
    }
    // A fresh QSettings per save: its status sticks at the first error it ever met.
    QSettings file(filePath_, QSettings::IniFormat);
    // Without this, keys removed by DeleteKey() would survive in the file.
    file.clear();
    const QHash<QString, QVariant>& values = values_.Values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        file.setValue(it.key(), it.value());
    }
    // Writes now rather than in the destructor, so that the status below covers the write itself.
    file.sync();
    if (file.status() != QSettings::NoError) {
        log::Warning("Settings could not be saved to " + Quoted(filePath_));
        return false;
    }
    // A missing file counts as a failure even when the status is clean, unless there was nothing
    // to store.
    if (!values.isEmpty() && !QFileInfo::exists(filePath_)) {
        log::Warning("Settings could not be saved: " + Quoted(filePath_) + " was not written");
        return false;
    }
    return true;
}

}  // namespace quorvane
