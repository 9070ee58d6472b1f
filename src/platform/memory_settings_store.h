#pragma once
// A settings store that keeps its values in memory only; for tests and as a fallback.
// Reads and conversions behave as SqliteSettingsStore's do.

#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/settings_store.h"

namespace quorvane {

class MemorySettingsStore final : public SettingsStore {
  public:
    [[nodiscard]] bool HasKey(const QString& key) const override;
    [[nodiscard]] int GetInt(const QString& key, int defaultValue) const override;
    [[nodiscard]] QString GetString(const QString& key, const QString& defaultValue) const override;
    void SetInt(const QString& key, int value) override;
    void SetString(const QString& key, const QString& value) override;
    void DeleteKey(const QString& key) override;
    [[nodiscard]] bool Save() override;

    // For tests: how often Save() was called, and making it fail (with the usual warning).
    [[nodiscard]] int SaveCount() const { return saveCount_; }
    void SetSaveFails(bool fails) { saveFails_ = fails; }

    [[nodiscard]] const QHash<QString, QVariant>& Values() const { return values_; }

  private:
    QHash<QString, QVariant> values_;
    int saveCount_ = 0;
    bool saveFails_ = false;
};

}  // namespace quorvane
