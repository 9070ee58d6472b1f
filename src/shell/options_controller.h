#pragma once
// The new-game options page: reads the toggles "Black", "Easy" and "Medium" when the user
// starts a game and hands the choice to the navigator ("NavigationManager"). Medium is tested
// first; hard is what remains. The choice is remembered in the settings store
// ("options_play_black", "options_difficulty") and set on the page's toggles ("White",
// "Black", "Easy", "Medium", "Hard") when the controller is made, so the page opens with the
// last choice.
//
// NewGame() throws SceneLookupError, before any game starts, when a toggle or the navigator is
// missing. The page owns the controller; the store must outlive it. Main thread only.

#include <QObject>

#include "ai/difficulty.h"

class QWidget;

namespace quorvane {

class SettingsStore;

class OptionsController : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* KEY_PLAY_BLACK = "options_play_black";
    static constexpr const char* KEY_DIFFICULTY = "options_difficulty";

    OptionsController(QWidget& page, SettingsStore& store);

    void NewGame();

    [[nodiscard]] bool isBlack() const { return isBlack_; }
    [[nodiscard]] Difficulty difficulty() const { return difficulty_; }

  private:
    void RestoreLastChoice();
    void RememberChoice();

    QWidget& page_;
    SettingsStore& store_;
    bool isBlack_ = false;
    Difficulty difficulty_ = Difficulty::DIFFICULTY_MEDIUM;
};

}  // namespace quorvane
