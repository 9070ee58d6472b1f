/*
 * Connects the page's captions and buttons to the game's events. NewGame and ResumeGame both look
 * up the elements, renew the subscriptions and set the captions for a running game; OnTurnChanged
 * then updates the status lines until OnGameFinished shows the result, reports it and
 * unsubscribes. The two entry points differ in order: NewGame starts the game before it clears the
 * status lines, ResumeGame after.
 */
#include "play/game_board_controller.h"

#include <QLabel>
#include <QWidget>

#include "platform/fit_text_label.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "play/game.h"
#include "play/game_element.h"
#include "progress/stats.h"
#include "services/tracker.h"

namespace quorvane {
namespace {

// Looks a direct child up while the field is empty or its element is gone; then reuses it.
template <class T>
void FindOnce(QWidget& page, QPointer<T>& field, const char* name) {
    if (field.isNull()) {
        field = &FindByPath<T>(page, name);
    }
}

}  // namespace

GameBoardController::GameBoardController(QWidget& page, Tracker& tracker)
    : QObject(&page), page_(page), tracker_(tracker) {
    setObjectName("GameBoardController");
}

GameBoardController::~GameBoardController() {
    // game_ is a plain pointer into the element, so it may be followed only while gameElement_ is
    // set.
    if (game_ != nullptr && !gameElement_.isNull()) {
        removeListeners(*game_);
    }
}

void GameBoardController::GetComponents() {
    // Looked up afresh on every call, unlike the fields below, so game_ comes from the element
    // found now.
    gameElement_ = &FindByPath<GameElement>(page_, "Game");
    game_ = &gameElement_->game();
    FindOnce(page_, upText_, "UpColor");
    FindOnce(page_, downText_, "DownColor");
    FindOnce(page_, upStatus_, "UpStatus");
    FindOnce(page_, downStatus_, "DownStatus");
    FindOnce(page_, continueBtn_, "Continue");
    FindOnce(page_, menu_, "Menu");
}

void GameBoardController::addListeners() {
    gameFinished_ = game_->GameFinished.Subscribe(
        [this](Game& sender, const GameFinishedEventArgs& e) { OnGameFinished(sender, e); });
    turnChanged_ = game_->TurnChanged.Subscribe(
        [this](Game& sender, const TurnChangeEventArgs& e) { OnTurnChanged(sender, e); });
}

void GameBoardController::removeListeners(Game& game) {
    game.GameFinished.Unsubscribe(gameFinished_);
    game.TurnChanged.Unsubscribe(turnChanged_);
    gameFinished_ = 0;
    turnChanged_ = 0;
}

void GameBoardController::NewGame(bool playBlack, Difficulty difficulty) {
    GetComponents();
    // An unfinished earlier game leaves its handlers subscribed; without this step its events
    // would arrive twice.
    removeListeners(*game_);
    addListeners();
    // This raises TurnChanged before it returns, so the status text it brings is cleared again
    // below.
    game_->NewGameInit(playBlack, difficulty);
    ShowSides(playBlack);
    // Both status lines start empty, also while the computer thinks about its first move.
    upStatus_->hide();
    downStatus_->setText("");
    ShowPlaying();
}

void GameBoardController::ResumeGame(const SavedGame& saved) {
    GetComponents();
    removeListeners(*game_);
    addListeners();
    ShowSides(saved.playBlack);
    upStatus_->hide();
    downStatus_->setText("");
    ShowPlaying();
    // After the captions: the first turn change of the resumed game shows whose turn it is.
    game_->ResumeGameInit(saved.playBlack, saved.difficulty, saved.moves);
}

void GameBoardController::ShowSides(bool playBlack) {
    upText_->SetText(playBlack ? aiIsWhite : aiIsBlack);
    downText_->SetAutoSize(false);
    // Taken from the upper caption after its text is set, so that the lower one matches it.
    downText_->SetPointSize(upText_->pointSize());
    downText_->SetText(playBlack ? playerIsBlack : playerIsWhite);
}

void GameBoardController::ShowPlaying() {
    continueBtn_->hide();
    menu_->show();
}

void GameBoardController::OnTurnChanged(Game&, const TurnChangeEventArgs& e) {
    downStatus_->setText(QString::fromStdString(e.statusText));
    upStatus_->setVisible(e.isAIsTurn);
}

void GameBoardController::OnGameFinished(Game& sender, const GameFinishedEventArgs& e) {
    upStatus_->hide();
    downStatus_->setText("");
    continueBtn_->show();
    menu_->hide();
    upText_->SetText(QString::fromStdString(e.statusText));
    downText_->SetAutoSize(true);
    downText_->SetText("");
    tracker_.OnGameFinished(e.result, 0);
    if (Stats* stats = Stats::Instance()) {
        stats->OnGameFinished(e.aiDifficulty, e.userWasBlack, e.result, e.winMethod);
    } else {
        log::Error("A game ended before the statistics started; it is not counted");
    }
    // The first tap after the end raises GameFinished again with empty values; still subscribed,
    // this method would report and count that as another game. The next NewGame or ResumeGame
    // subscribes again.
    removeListeners(sender);
}

}  // namespace quorvane
