/*
 * Carries the player's choice between the page's toggles, two fields and two stored integers.
 * Construction goes from the store to the toggles; NewGame() goes from the toggles to the fields,
 * then to the store and the navigator.
 */
#include "shell/options_controller.h"

#include <QAbstractButton>

#include "platform/scene.h"
#include "platform/settings_store.h"
#include "shell/navigator.h"

namespace quorvane {
namespace {

bool IsOn(QWidget& page, const char* toggle) {
    return FindByName<QAbstractButton>(page, toggle).isChecked();
}

const char* DifficultyToggle(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::DIFFICULTY_EASY:
            return "Easy";
        case Difficulty::DIFFICULTY_MEDIUM:
            return "Medium";
        case Difficulty::DIFFICULTY_HARD:
            break;
    }
    // Outside the switch, so that a value matching no case still yields a name.
    return "Hard";
}

}  // namespace

OptionsController::OptionsController(QWidget& page, SettingsStore& store)
    : QObject(&page), page_(page), store_(store) {
    setObjectName("OptionsController");
    RestoreLastChoice();
}

void OptionsController::NewGame() {
    isBlack_ = IsOn(page_, "Black");
    if (IsOn(page_, "Medium")) {
        difficulty_ = Difficulty::DIFFICULTY_MEDIUM;
    } else if (IsOn(page_, "Easy")) {
        difficulty_ = Difficulty::DIFFICULTY_EASY;
    } else {
        difficulty_ = Difficulty::DIFFICULTY_HARD;
    }
    // Looked up before RememberChoice(), so a missing navigator throws before anything is stored.
    Navigator& navigator = FindByName<Navigator>(*page_.window(), Navigator::kElementName);
    RememberChoice();
    navigator.NewGame(isBlack_, difficulty_);
}

// A stored value out of range falls back to the page's own defaults.
void OptionsController::RestoreLastChoice() {
    // The default of -1 lies outside both accepted ranges, so a key that was never stored leaves
    // the toggles as the page has them.
    const int black = store_.GetInt(KEY_PLAY_BLACK, -1);
    if (black == 0 || black == 1) {
        FindByName<QAbstractButton>(page_, black == 1 ? "Black" : "White").setChecked(true);
    }
    const int difficulty = store_.GetInt(KEY_DIFFICULTY, -1);
    if (difficulty >= 0 && difficulty <= 2) {
        FindByName<QAbstractButton>(page_, DifficultyToggle(static_cast<Difficulty>(difficulty)))
            .setChecked(true);
    }
}

void OptionsController::RememberChoice() {
    store_.SetInt(KEY_PLAY_BLACK, isBlack_ ? 1 : 0);
    // The enum's own number is stored, so renumbering Difficulty would change the meaning of
    // choices already saved.
    store_.SetInt(KEY_DIFFICULTY, static_cast<int>(difficulty_));
    (void)store_.Save();
}

}  // namespace quorvane
