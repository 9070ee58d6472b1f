/*
 * Keeps the state of achievements, decides when they unlock, and announces and stores the changes.
 * Calls by key are resolved to an index, and progress that reaches the goal is handed to Unlock.
 * Both kinds of change pass through DisplayUnlock, which picks a milestone or an unlock
 * announcement, before AutoSave writes the states. definitions_ and states_ are parallel lists, so
 * an index must mean the same achievement in both. The sound player, display stack and tracker are
 * optional and skipped when null.
 */
#include "progress/achievement_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/sound_player.h"
#include "progress/achievement_notifier.h"
#include "services/tracker.h"

namespace quorvane {
namespace {

void LogError(const QString& text) {
    log::Error(text.toStdString());
}

void LogWarning(const QString& text) {
    log::Warning(text.toStdString());
}

}  // namespace

AchievementManager* AchievementManager::instance_ = nullptr;

AchievementManager::AchievementManager(SettingsStore& store,
                                       std::vector<AchievementInfromation> definitions,
                                       AchievementSettings settings)
    : store_(store), definitions_(std::move(definitions)), settings_(std::move(settings)) {
    // The first registry becomes the shared one. A later one works on its own and does not take
    // over when the first is destroyed.
    if (instance_ == nullptr) {
        instance_ = this;
    } else {
        log::Warning("A second achievement registry was created; the first stays the shared one");
    }
    // Checked before the first unlock can happen, so that MaybeUnlockFinal does not go looking for
    // a key that has no definition.
    if (settings_.UseFinalAchievement && FindAchievementIndex(settings_.FinalAchievementKey) < 0) {
        LogError(QStringLiteral("Final achievement \"%1\" is not defined; it stays off")
                     .arg(settings_.FinalAchievementKey));
        settings_.UseFinalAchievement = false;
    }
    // Needs definitions_ in place, because it creates one state for each definition.
    LoadAchievementState();
}

AchievementManager::~AchievementManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// The stored name comes from the position, not from the achievement's Key. The order of the
// definitions must therefore stay fixed, or saved states would attach to other achievements.
QString AchievementManager::StateKey(int index) {
    return QStringLiteral("AchievementState_") + QString::number(index);
}

// Searches linearly and returns the first match, or -1, which callers must test before indexing.
int AchievementManager::FindAchievementIndex(const QString& key) const {
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (definitions_[i].Key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AchievementManager::AchievementExists(const QString& key) const {
    return FindAchievementIndex(key) >= 0;
}

bool AchievementManager::AchievementExists(int index) const {
    return index >= 0 && index < static_cast<int>(definitions_.size());
}

int AchievementManager::GetAchievedCount() const {
    int count = 0;
    for (const AchievementState& state : states_) {
        count += state.Achieved ? 1 : 0;
    }
    return count;
}

float AchievementManager::GetAchievedPercentage() const {
    // Avoids 0 / 0 for an empty registry. Otherwise 3 of 8 gives 37.5, on a scale of 0 to 100.
    if (states_.empty()) {
        return 0.0F;
    }
    return static_cast<float>(GetAchievedCount()) / static_cast<float>(states_.size()) * 100.0F;
}

bool AchievementManager::CheckIndex(int index, const char* operation) const {
    // Checks both lists, since callers go on to index definitions_ and states_ with the same
    // number.
    if (AchievementExists(index) && index < static_cast<int>(states_.size())) {
        return true;
    }
    LogError(QStringLiteral("%1: no achievement at index %2 (there are %3)")
                 .arg(QLatin1String(operation))
                 .arg(index)
                 .arg(definitions_.size()));
    return false;
}

int AchievementManager::IndexOrLog(const QString& key, const char* operation) const {
    const int index = FindAchievementIndex(key);
    if (index < 0) {
        LogError(QStringLiteral("%1: no achievement with key \"%2\"")
                     .arg(QLatin1String(operation), key));
    }
    return index;
}

// NaN would fail the comparison with the goal and could then be stored as progress, so non-finite
// values are stopped here.
bool AchievementManager::CheckProgressValue(float progress, const char* operation) const {
    if (std::isfinite(progress)) {
        return true;
    }
    LogError(QStringLiteral("%1: progress %2 is not a number of progress")
                 .arg(QLatin1String(operation))
                 .arg(static_cast<double>(progress)));
    return false;
}

void AchievementManager::Unlock(const QString& key) {
    const int index = IndexOrLog(key, "Unlock");
    if (index >= 0) {
        Unlock(index);
    }
}

void AchievementManager::Unlock(int index) {
    if (!CheckIndex(index, "Unlock")) {
        return;
    }
    AchievementState& state = states_[static_cast<std::size_t>(index)];
    // Makes repeated calls harmless: an achievement is announced, reported to the tracker and
    // saved once.
    if (state.Achieved) {
        return;
    }
    // Progress and Achieved are both set before DisplayUnlock, which reads them. Progress at the
    // goal steers it away from the milestone branch, and Achieved lets the announcement through
    // for spoilers or with DisplayAchievements off.
    state.Progress = definitions_[static_cast<std::size_t>(index)].ProgressGoal;
    state.Achieved = true;
    DisplayUnlock(index);
    if (settings_.AutoSave) {
        SaveAchievementState();
    }
    if (settings_.UseFinalAchievement) {
        // The final achievement goes through Unlock itself, so it is announced and saved in its
        // own right. The nested call ends there, as Unlock returns at once for an achievement
        // already held.
        MaybeUnlockFinal();
    }
}

void AchievementManager::MaybeUnlockFinal() {
    // Only the first unachieved position counts: the final achievement is "the last one left"
    // when nothing before it in the list is still locked.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // With the list A, B, Final, unlocking A stops at B; unlocking B then finds Final as the
        // first one open and unlocks it.
        if (!states_[i].Achieved) {
            if (definitions_[i].Key != settings_.FinalAchievementKey) {
                return;
            }
            break;
        }
    }
    Unlock(settings_.FinalAchievementKey);
}

void AchievementManager::SetAchievementProgress(const QString& key, float progress) {
    const int index = IndexOrLog(key, "SetAchievementProgress");
    if (index >= 0) {
        SetAchievementProgress(index, progress);
    }
}

void AchievementManager::SetAchievementProgress(int index, float progress) {
    if (!CheckIndex(index, "SetAchievementProgress") ||
        !CheckProgressValue(progress, "SetAchievementProgress")) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    const AchievementInfromation& definition = definitions_[position];
    AchievementState& state = states_[position];
    // Progress on an achievement without progression, or on one already achieved, is ignored
    // without a log entry.
    if (!definition.Progression || state.Achieved) {
        return;
    }
    // Unlock stores the goal itself, so an overshoot is not kept. It also announces and saves,
    // hence the return.
    if (progress >= definition.ProgressGoal) {
        Unlock(index);
        return;
    }
    // Negative values become 0. Progress may go down, but LastProgressUpdate stays, so milestones
    // already announced are not announced again on the way back up.
    state.Progress = std::max(progress, 0.0F);
    DisplayUnlock(index);
    // Comes after DisplayUnlock so that a milestone it has just recorded is saved along with the
    // progress.
    AutoSaveStates();
}

void AchievementManager::AddAchievementProgress(const QString& key, float progress) {
    const int index = IndexOrLog(key, "AddAchievementProgress");
    if (index >= 0) {
        AddAchievementProgress(index, progress);
    }
}

void AchievementManager::AddAchievementProgress(int index, float progress) {
    if (!CheckIndex(index, "AddAchievementProgress") ||
        !CheckProgressValue(progress, "AddAchievementProgress")) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    const AchievementInfromation& definition = definitions_[position];
    AchievementState& state = states_[position];
    if (!definition.Progression || state.Achieved) {
        return;
    }
    // The sum decides, not the amount: with a goal of 50, adding 15 to 40 unlocks, while adding 5
    // only stores 45.
    if (state.Progress + progress >= definition.ProgressGoal) {
        Unlock(index);
        return;
    }
    // A negative amount takes progress away, down to 0 at the lowest.
    state.Progress = std::max(state.Progress + progress, 0.0F);
    DisplayUnlock(index);
    AutoSaveStates();
}

void AchievementManager::DisplayUnlock(int index) {
    if (!CheckIndex(index, "DisplayUnlock")) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    const AchievementInfromation& definition = definitions_[position];
    const AchievementState& state = states_[position];
    // Hidden progress stays silent, whether through the setting or because it is a spoiler, but an
    // unlock is announced regardless.
    const bool announce = (settings_.DisplayAchievements && !definition.Spoiler) || state.Achieved;
    if (!announce) {
        return;
    }
    if (definition.Progression && state.Progress < definition.ProgressGoal) {
        (void)AnnounceMilestone(index);
        return;
    }
    AnnounceUnlock(index);
}

bool AchievementManager::AnnounceMilestone(int index) {
    const auto position = static_cast<std::size_t>(index);
    const AchievementInfromation& definition = definitions_[position];
    AchievementState& state = states_[position];
    // Truncated to a whole number: it bounds the milestone count below, and the check for at least
    // 1 also prevents a division by 0.
    const auto step = static_cast<std::int64_t>(definition.NotificationFrequency);
    if (step < 1) {
        return false;  // no milestones without a whole step
    }
    // With a goal of 50 and a step of 10, top is 5. At progress 34 with 1 announced, 50 and 40 are
    // out of reach and 30 fits: milestone 3 is announced and 2 is passed over.
    const auto top = static_cast<std::int64_t>(definition.ProgressGoal) / step;
    // From the highest down, so that a jump over several milestones is announced once.
    for (std::int64_t m = top; m > state.LastProgressUpdate; --m) {
        if (state.Progress >= definition.NotificationFrequency * static_cast<float>(m)) {
            PlaySound(settings_.ProgressMadeSound);
            // Remembering the milestone is what keeps later calls from announcing it again; it
            // ends the search above for good.
            state.LastProgressUpdate = static_cast<std::int32_t>(m);
            Schedule(index);
            return true;
        }
    }
    return false;
}

void AchievementManager::AnnounceUnlock(int index) {
    PlaySound(settings_.AchievedSound);
    Schedule(index);
    if (tracker_ != nullptr) {
        // The tracker receives the Key rather than the index, unlike the display stack.
        tracker_->OnAchievementUnlocked(definitions_[static_cast<std::size_t>(index)].Key);
    }
}

void AchievementManager::Schedule(int index) {
    if (Stack_ != nullptr) {
        Stack_->ScheduleAchievementDisplay(index);
    }
}

void AchievementManager::PlaySound(const QUrl& clip) {
    if (soundPlayer_ != nullptr) {
        soundPlayer_->SetClip(clip);
        soundPlayer_->Play();
    }
}

// Writes the whole list, not just the changed entry, and then saves the store once.
void AchievementManager::SaveAchievementState() {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        store_.SetString(StateKey(static_cast<int>(i)), states_[i].ToJson());
    }
    (void)store_.Save();  // the store logs its own failure
}

// Rebuilds states_ from scratch in definition order. Each path through the loop must add exactly
// one state, or the later indexes would shift against definitions_.
void AchievementManager::LoadAchievementState() {
    states_.clear();
    states_.reserve(definitions_.size());
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        const QString key = StateKey(static_cast<int>(i));
        // A missing entry is normal for an achievement not saved before, so it starts empty
        // without a warning.
        if (!store_.HasKey(key)) {
            states_.emplace_back();
            continue;
        }
        const std::optional<AchievementState> stored =
            AchievementState::FromJson(store_.GetString(key, QString()));
        if (!stored) {
            LogWarning(
                QStringLiteral("Stored achievement state %1 is unreadable; starting it empty")
                    .arg(key));
        }
        states_.push_back(stored.value_or(AchievementState{}));
    }
}

void AchievementManager::ResetAchievementState() {
    states_.clear();
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        store_.DeleteKey(StateKey(static_cast<int>(i)));
        states_.emplace_back();
    }
    // Writes the fresh states even when AutoSave is off, so the reset reaches the store straight
    // away.
    SaveAchievementState();
}

void AchievementManager::AutoSaveStates() {
    if (settings_.AutoSave) {
        SaveAchievementState();
    }
}

}  // namespace quorvane
