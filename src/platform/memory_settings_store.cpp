/*
 * Holds settings as variants in a hash, so a number and its text form can be read either way: an
 * int 12 reads as "12", and the text "12" reads as 12. Conversion happens on reading and leaves
 * the stored value unchanged.
 */
#include "platform/memory_settings_store.h"

#include "platform/log.h"

namespace quorvane {

bool MemorySettingsStore::HasKey(const QString& key) const {
    return values_.contains(key);
}

int MemorySettingsStore::GetInt(const QString& key, int defaultValue) const {
    const auto found = values_.constFind(key);
    if (found == values_.cend()) {
        return defaultValue;
    }
    // Values read back from a file are text, so text that holds an integer counts as one.
    bool ok = false;
    const int value = found->toInt(&ok);
    // Text such as "abc" yields the default, just as a missing key does.
    return ok ? value : defaultValue;
}

QString MemorySettingsStore::GetString(const QString& key, const QString& defaultValue) const {
    const auto found = values_.constFind(key);
    return found == values_.cend() ? defaultValue : found->toString();
}

void MemorySettingsStore::SetInt(const QString& key, int value) {
    values_.insert(key, value);
}

void MemorySettingsStore::SetString(const QString& key, const QString& value) {
    values_.insert(key, value);
}

void MemorySettingsStore::DeleteKey(const QString& key) {
    values_.remove(key);
}

bool MemorySettingsStore::Save() {
    // Counted before the failure check, so failed saves are included.
    ++saveCount_;
    if (saveFails_) {
        log::Warning("Settings could not be saved (simulated failure)");
        return false;
    }
    return true;
}

}  // namespace quorvane
