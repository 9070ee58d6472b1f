#pragma once
// The production settings store: an SQLite database of its own (one table of keys with integer
// or string values), read whole at construction and written whole by Save() in one transaction.
// A kill at any moment leaves the last committed save.
//
// A file that cannot be opened, is not a database or fails its integrity check is moved aside
// as "<file>.corrupt" with one warning, and the store starts with defaults. When the data could
// not be read and not be moved aside either, or the database cannot be written, Save() refuses
// with a warning and returns false; data that could not be read is never overwritten. A missing
// database that cannot be created yet is tried again at the next save. Main thread only.

#include <QString>
#include <memory>

#include "platform/memory_settings_store.h"
#include "platform/settings_store.h"
#include "platform/sqlite_database.h"

namespace quorvane {

class SqliteSettingsStore final : public SettingsStore {
  public:
    explicit SqliteSettingsStore(QString filePath);
    ~SqliteSettingsStore() override;

    [[nodiscard]] bool HasKey(const QString& key) const override;
    [[nodiscard]] int GetInt(const QString& key, int defaultValue) const override;
    [[nodiscard]] QString GetString(const QString& key, const QString& defaultValue) const override;
    void SetInt(const QString& key, int value) override;
    void SetString(const QString& key, const QString& value) override;
    void DeleteKey(const QString& key) override;
    [[nodiscard]] bool Save() override;

    [[nodiscard]] const QString& FilePath() const { return filePath_; }

  private:
    bool OpenDatabase(bool atStart);
    bool Load();
    bool WriteAll();

    QString filePath_;
    MemorySettingsStore values_;
    std::unique_ptr<SqliteDatabase> db_;
    // Set when stored data could not be read: writing would destroy it.
    bool saveBlocked_ = false;
};

}  // namespace quorvane
