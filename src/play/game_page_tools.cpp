/*
 * Wires the extra controls of the page to one game. The constructor finds the elements, sets up
 * the sound, the result panel and the takeback control, and subscribes last; from then on the
 * event handlers refresh the controls from the event and the game's current state. TakeBack() only
 * asks the game, and the events which that raises bring the move list, the button and the state
 * text up to date.
 */
#include "play/game_page_tools.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QShortcut>

#include "ai/player.h"
#include "platform/scene.h"
#include "play/board.h"
#include "play/board_look.h"
#include "play/game.h"
#include "play/move_list_view.h"
#include "play/result_panel.h"
#include "play/sound_cues.h"
#include "play/volume_control.h"

namespace quorvane {
namespace {

QString DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::DIFFICULTY_EASY:
            return QObject::tr("Easy");
        case Difficulty::DIFFICULTY_MEDIUM:
            return QObject::tr("Medium");
        case Difficulty::DIFFICULTY_HARD:
            return QObject::tr("Hard");
    }
    return {};
}

QString ResultState(const GameFinishedEventArgs& e) {
    // The text follows the sound cue chosen for the result, and any cue other than win or loss
    // reads as a draw.
    switch (SoundCues::CueForResult(e)) {
        case SoundCues::Cue::WIN:
            return QObject::tr("you won");
        case SoundCues::Cue::LOSS:
            return QObject::tr("you lost");
        default:
            return QObject::tr("draw");
    }
}

// The control is placed over the result panel, so it leaves the row of controls.
void TakeOutOfLayouts(QWidget& page, QWidget& control) {
    // The search covers nested layouts too, and removeWidget() does nothing on a layout that does
    // not hold the control.
    for (QLayout* layout : page.findChildren<QLayout*>()) {
        layout->removeWidget(&control);
    }
}

}  // namespace

GamePageTools::GamePageTools(QWidget& page, QObject& gameOwner, Board& board, Game& game,
                             SettingsStore* settings)
    : QObject(&page),
      page_(page),
      gameOwner_(&gameOwner),
      board_(board),
      game_(game),
      moveList_(&FindByPath<MoveListView>(page, "MoveList")),
      takeback_(&FindByPath<QAbstractButton>(page, "Takeback")),
      difficulty_(&FindByPath<QLabel>(page, "Difficulty")),
      cues_(new SoundCues(settings, this)),
      panel_(new ResultPanel(board)) {
    setObjectName("GamePageTools");
    ApplyPageLook(board_);
    QWidget& sound = FindByPath(page, "Sound");
    auto* soundLayout = new QHBoxLayout(&sound);
    soundLayout->setContentsMargins(0, 0, 0, 0);
    soundLayout->addWidget(new VolumeControl(*cues_, &sound));
    QWidget& continueControl = FindByPath(page, "Continue");
    TakeOutOfLayouts(page, continueControl);
    panel_->SetContinueControl(continueControl);

    takeback_->setAccessibleName(tr("Takeback"));
    takeback_->setEnabled(false);
    connect(takeback_, &QAbstractButton::clicked, this, &GamePageTools::TakeBack);
    auto* shortcut = new QShortcut(QKeySequence::Undo, &page);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &GamePageTools::TakeBack);
    difficulty_->setAccessibleName(tr("Computer's difficulty"));
    difficulty_->setStyleSheet(
        "QLabel { background: #2E4556; color: #FBE7A8; border-radius: 9px; padding: 2px 10px;"
        " font-weight: bold; }");

    cues_->Observe(&game_);
    // From here on the game holds handlers that capture this object. The element lookups, which
    // can throw, come before, because a failed constructor runs no destructor to unsubscribe them.
    turnChanged_ = game_.TurnChanged.Subscribe(
        [this](Game&, const TurnChangeEventArgs& e) { OnTurnChanged(e); });
    gameFinished_ = game_.GameFinished.Subscribe(
        [this](Game&, const GameFinishedEventArgs& e) { OnGameFinished(e); });
    historyChanged_ = game_.HistoryChanged.Subscribe(
        [this](Game&, const HistoryChangedEventArgs&) { OnHistoryChanged(); });
}

GamePageTools::~GamePageTools() {
    // Once the element is gone, game_ refers to a destroyed object, so nothing may be unsubscribed
    // through it.
    if (gameOwner_.isNull()) {
        cues_->ForgetGame();
        return;
    }
    cues_->Observe(nullptr);
    game_.TurnChanged.Unsubscribe(turnChanged_);
    game_.GameFinished.Unsubscribe(gameFinished_);
    game_.HistoryChanged.Unsubscribe(historyChanged_);
}

void GamePageTools::TakeBack() {
    // The shortcut stays active when the button is disabled, so a call can come when no takeback
    // is possible; Takeback() then returns false and changes nothing.
    if (!gameOwner_.isNull() && page_.isVisible()) {
        (void)game_.Takeback();
    }
}

void GamePageTools::OnTurnChanged(const TurnChangeEventArgs& e) {
    panel_->hide();
    if (const Player* computer = game_.player(1)) {
        difficulty_->setText(DifficultyName(computer->Difficulty));
    }
    takeback_->setEnabled(game_.CanTakeback());
    SetStateText(e.isAIsTurn ? tr("computer thinking") : tr("your move"));
}

void GamePageTools::OnGameFinished(const GameFinishedEventArgs& e) {
    if (e.isPostGameInteraction) {
        return;
    }
    // Set directly, because CanTakeback() can still be true here: the game marks itself finished
    // only after this event.
    takeback_->setEnabled(false);
    panel_->ShowResult(e);
    SetStateText(ResultState(e));
}

void GamePageTools::OnHistoryChanged() {
    moveList_->ShowMoves(game_.history());
    takeback_->setEnabled(game_.CanTakeback());
}

void GamePageTools::SetStateText(const QString& text) {
    // A takeback on the user's own turn announces the same text again, and that emits no signal.
    if (text != stateText_) {
        stateText_ = text;
        emit stateTextChanged(stateText_);
    }
}

}  // namespace quorvane
