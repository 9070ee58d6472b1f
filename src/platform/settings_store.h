#pragma once
// The persistent store of the user's settings: integers and strings under string keys.
// Values set are readable at once; they reach permanent storage only with Save().
// Main thread only.

#include <QString>

namespace quorvane {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual bool HasKey(const QString& key) const = 0;
    // The default when the key is missing or its value is not an integer.
    [[nodiscard]] virtual int GetInt(const QString& key, int defaultValue) const = 0;
    // The default when the key is missing; an integer value reads as its decimal text.
    [[nodiscard]] virtual QString GetString(const QString& key,
                                            const QString& defaultValue) const = 0;
    virtual void SetInt(const QString& key, int value) = 0;
    virtual void SetString(const QString& key, const QString& value) = 0;
    // Deleting a missing key does nothing.
    virtual void DeleteKey(const QString& key) = 0;
    // False (with a warning in the log) when the values could not be written.
    [[nodiscard]] virtual bool Save() = 0;
};

}  // namespace quorvane
