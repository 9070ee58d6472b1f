#pragma once
// Asks for the user's colour and the computer's difficulty before a new game.

#include <QDialog>

#include "ai/difficulty.h"

class QComboBox;

namespace quorvane {

class NewGameDialog : public QDialog {
    Q_OBJECT

  public:
    NewGameDialog(bool playBlack, Difficulty difficulty, QWidget* parent = nullptr);

    [[nodiscard]] bool playBlack() const;
    [[nodiscard]] Difficulty difficulty() const;

  private:
    QComboBox* colour_;
    QComboBox* difficulty_;
};

}  // namespace quorvane
