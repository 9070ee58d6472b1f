#pragma once
// Remembers across runs whether the user has seen the first-time introduction of a feature.
//
// A feature counts as seen once its key is present in the settings store; the stored value is
// never read. Start() publishes the wizard as Instance() (the last one started wins); the
// destructor withdraws it again. The store must outlive the wizard. Main thread only.

#include <QString>
#include <array>

namespace quorvane {

class SettingsStore;

enum class NewFeature { ACHIEVEMENTS = 0 };

class NewWizard {
  public:
    static constexpr const char* KEY_ACHIEVEMENTS = "new_achievements";
    static constexpr std::array<const char*, 1> keys{KEY_ACHIEVEMENTS};

    explicit NewWizard(SettingsStore& store);
    ~NewWizard();
    NewWizard(const NewWizard&) = delete;
    NewWizard& operator=(const NewWizard&) = delete;

    void Start();
    // Null before any wizard started.
    [[nodiscard]] static NewWizard* Instance();

    [[nodiscard]] bool IsFirstTime(NewFeature feature) const;
    // Stores 1 under the feature's key and saves the store at once.
    void SetUserSeen(NewFeature feature);

  private:
    [[nodiscard]] static QString KeyOf(NewFeature feature);

    SettingsStore& store_;
};

}  // namespace quorvane
