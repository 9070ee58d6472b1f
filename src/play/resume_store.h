#pragma once
// Keeps the unfinished game in the settings store (key "resume_game") so that it can be
// resumed after a restart. Every Keep() is saved at once; Forget() drops the game.
// Load() returns the stored game when it replays; a stored game that does not is deleted with
// one warning. The store must outlive this object. Main thread only.

#include <optional>

#include "play/saved_game.h"

namespace quorvane {

class SettingsStore;

class ResumeStore {
  public:
    static constexpr const char* KEY_RESUME_GAME = "resume_game";

    explicit ResumeStore(SettingsStore& store) : store_(store) {}

    void Keep(const SavedGame& game);
    void Forget();
    [[nodiscard]] std::optional<SavedGame> Load();

  private:
    SettingsStore& store_;
};

}  // namespace quorvane
