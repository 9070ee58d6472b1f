#pragma once
// The achievement registry: the definitions, one state per definition (same positions), and
// the rules by which progress and unlocks are announced. Every announcement plays a sound and
// asks the notifier for a pop-up; every unlock is reported to the tracker.
//
// States are stored in the settings store as JSON under "AchievementState_<position>".
// An index out of range (or a key no definition has) is logged at error level and changes
// nothing. A stored state that cannot be read is taken as empty, with one warning naming its
// key; its text stays in the store until the next save. The sound player, the notifier and the
// tracker are optional and must outlive the registry or be unset first. Main thread only.

#include <QString>
#include <QUrl>
#include <vector>

#include "progress/achievement_infromation.h"
#include "progress/achievement_settings.h"
#include "progress/achievement_state.h"

namespace quorvane {

class AchievementNotifier;
class SettingsStore;
class SoundPlayer;
class Tracker;

class AchievementManager {
  public:
    // Loads the stored states. The first registry of the run becomes `instance`.
    AchievementManager(SettingsStore& store, std::vector<AchievementInfromation> definitions,
                       AchievementSettings settings = {});
    ~AchievementManager();
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // The one registry of the run, or null.
    [[nodiscard]] static AchievementManager* instance() { return instance_; }

    void SetSoundPlayer(SoundPlayer* player) { soundPlayer_ = player; }
    void SetStack(AchievementNotifier* notifier) { Stack_ = notifier; }
    void SetTracker(Tracker* tracker) { tracker_ = tracker; }
    [[nodiscard]] AchievementNotifier* Stack() const { return Stack_; }

    [[nodiscard]] const AchievementSettings& Settings() const { return settings_; }
    [[nodiscard]] AchievementSettings& Settings() { return settings_; }
    [[nodiscard]] const std::vector<AchievementInfromation>& AchievementList() const {
        return definitions_;
    }
    [[nodiscard]] const std::vector<AchievementState>& States() const { return states_; }

    // Position of the first definition with exactly this key, or -1.
    [[nodiscard]] int FindAchievementIndex(const QString& key) const;
    [[nodiscard]] bool AchievementExists(const QString& key) const;
    [[nodiscard]] bool AchievementExists(int index) const;
    [[nodiscard]] int GetAchievedCount() const;
    // Achieved count ÷ number of states × 100; 0 without states.
    [[nodiscard]] float GetAchievedPercentage() const;

    void Unlock(const QString& key);
    void Unlock(int index);
    // Progress must be finite; an achieved achievement keeps its state.
    void SetAchievementProgress(const QString& key, float progress);
    void SetAchievementProgress(int index, float progress);
    void AddAchievementProgress(const QString& key, float progress);
    void AddAchievementProgress(int index, float progress);
    // Announces the achievement's current state: a new milestone, or the unlock.
    void DisplayUnlock(int index);
    void PlaySound(const QUrl& clip);

    // Writes every state, then saves the store.
    void SaveAchievementState();
    void LoadAchievementState();
    // Forgets all progress and writes every state again, empty.
    void ResetAchievementState();
    void AutoSaveStates();

    [[nodiscard]] static QString StateKey(int index);

  private:
    [[nodiscard]] bool CheckIndex(int index, const char* operation) const;
    [[nodiscard]] int IndexOrLog(const QString& key, const char* operation) const;
    [[nodiscard]] bool CheckProgressValue(float progress, const char* operation) const;
    // Unlocks the final achievement when it is the last one left.
    void MaybeUnlockFinal();
    [[nodiscard]] bool AnnounceMilestone(int index);
    void AnnounceUnlock(int index);
    void Schedule(int index);

    static AchievementManager* instance_;

    SettingsStore& store_;
    std::vector<AchievementInfromation> definitions_;
    AchievementSettings settings_;
    std::vector<AchievementState> states_;
    SoundPlayer* soundPlayer_ = nullptr;
    AchievementNotifier* Stack_ = nullptr;
    Tracker* tracker_ = nullptr;
};

}  // namespace quorvane
