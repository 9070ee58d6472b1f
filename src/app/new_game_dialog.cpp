/*
 * Offers two combo boxes preset to the caller's choices and reads them back as typed values. Each
 * row carries its value as item data, so the getters depend neither on the translated text nor on
 * the row order. They answer after a cancel too, so only the dialog's result tells whether the
 * user agreed.
 */
#include "app/new_game_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace quorvane {

NewGameDialog::NewGameDialog(bool playBlack, Difficulty difficulty, QWidget* parent)
    : QDialog(parent), colour_(new QComboBox(this)), difficulty_(new QComboBox(this)) {
    setWindowTitle(tr("New game"));
    colour_->setObjectName("Colour");
    colour_->addItem(tr("White (moves first)"), false);
    colour_->addItem(tr("Black"), true);
    colour_->setCurrentIndex(playBlack ? 1 : 0);

    difficulty_->setObjectName("Difficulty");
    difficulty_->addItem(tr("Easy"), static_cast<int>(Difficulty::DIFFICULTY_EASY));
    difficulty_->addItem(tr("Medium"), static_cast<int>(Difficulty::DIFFICULTY_MEDIUM));
    difficulty_->addItem(tr("Hard"), static_cast<int>(Difficulty::DIFFICULTY_HARD));
    // The enum value serves as the row index here, so the rows must follow the enum's numbering
    // from zero: a value of 1 preselects Medium.
    difficulty_->setCurrentIndex(static_cast<int>(difficulty));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Play"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("You play"), colour_);
    form->addRow(tr("Computer"), difficulty_);
    form->addRow(buttons);
}

bool NewGameDialog::playBlack() const {
    return colour_->currentData().toBool();
}

Difficulty NewGameDialog::difficulty() const {
    return static_cast<Difficulty>(difficulty_->currentData().toInt());
}

}  // namespace quorvane
