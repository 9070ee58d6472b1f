/*
 * Stores one game as text under a single settings key; Keep overwrites it, and Load parses it
 * again by replaying the moves.
 */
#include "play/resume_store.h"

#include "platform/log.h"
#include "platform/settings_store.h"

namespace quorvane {

void ResumeStore::Keep(const SavedGame& game) {
    store_.SetString(KEY_RESUME_GAME, SavedGameText(game));
    (void)store_.Save();
}

void ResumeStore::Forget() {
    // Without a stored game nothing is written, so calling this repeatedly costs no save.
    if (store_.HasKey(KEY_RESUME_GAME)) {
        store_.DeleteKey(KEY_RESUME_GAME);
        (void)store_.Save();
    }
}

std::optional<SavedGame> ResumeStore::Load() {
    if (!store_.HasKey(KEY_RESUME_GAME)) {
        return std::nullopt;
    }
    auto parsed = ParseSavedGame(store_.GetString(KEY_RESUME_GAME, QString()));
    // The variant holds a QString only on failure; the reason is logged before the entry is
    // deleted.
    if (auto* reason = std::get_if<QString>(&parsed)) {
        log::Warning(
            ("The unfinished game of the last run cannot be resumed and is dropped: " + *reason)
                .toStdString());
        Forget();
        return std::nullopt;
    }
    return std::get<SavedGame>(std::move(parsed));
}

}  // namespace quorvane
