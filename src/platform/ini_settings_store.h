#pragma once
// The production settings store: an INI file written through QSettings, whose save writes a
// temporary file and renames it over the old one, so a kill during a save loses nothing.
//
// A file that cannot be parsed is copied aside as "<file>.corrupt" before anything overwrites
// it, with one warning; whatever could be read stays available. (QSettings parses a file once
// per process, so only the first store opened on a file can notice.) A save that fails is
// logged as a warning and reported as false. Keys must not hold a slash or a backslash, which
// QSettings takes for groups. The values live in memory from construction on; Save() writes
// all of them.

#include <QString>

#include "platform/app_data_folder.h"
#include "platform/memory_settings_store.h"
#include "platform/settings_store.h"

namespace quorvane {

class IniSettingsStore final : public SettingsStore {
  public:
    explicit IniSettingsStore(QString filePath);

    [[nodiscard]] bool HasKey(const QString& key) const override;
    [[nodiscard]] int GetInt(const QString& key, int defaultValue) const override;
    [[nodiscard]] QString GetString(const QString& key, const QString& defaultValue) const override;
    void SetInt(const QString& key, int value) override;
    void SetString(const QString& key, const QString& value) override;
    void DeleteKey(const QString& key) override;
    [[nodiscard]] bool Save() override;

    [[nodiscard]] const QString& FilePath() const { return filePath_; }

  private:
    void Load();
    void RecoverFromCorruptFile();

    QString filePath_;
    MemorySettingsStore values_;
    // Set when a corrupt file could not be copied aside: saving would destroy it.
    bool saveBlocked_ = false;
};

}  // namespace quorvane
