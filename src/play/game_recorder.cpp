/*
 * Keeps the stored game in step with the running one: each turn change, a takeback's included,
 * saves the engine's moves again, and the end of the game drops the save.
 */
#include "play/game_recorder.h"

#include "play/game.h"
#include "play/resume_store.h"

namespace quorvane {

GameRecorder::GameRecorder(Game& game, ResumeStore& store)
    : game_(game),
      store_(store),
      turnChanged_(
          game.TurnChanged.Subscribe([this](Game&, const TurnChangeEventArgs&) { Keep(); })),
      gameFinished_(game.GameFinished.Subscribe([this](Game&, const GameFinishedEventArgs& e) {
          // The tap after the end raises this event again, when the save has already been dropped.
          if (!e.isPostGameInteraction) {
              store_.Forget();
          }
      })) {}

GameRecorder::~GameRecorder() {
    // The game is used here, so it has to outlive the recorder.
    game_.TurnChanged.Unsubscribe(turnChanged_);
    game_.GameFinished.Unsubscribe(gameFinished_);
}

// A turn change is raised before the computer starts thinking, so the moves are safe to read.
void GameRecorder::Keep() {
    const Player* user = game_.player(0);
    const Player* computer = game_.player(1);
    if (user == nullptr || computer == nullptr) {
        return;
    }
    const auto& moves = game_.engine().MoveStack();
    store_.Keep(SavedGame{user->IsBlack, computer->Difficulty, {moves.begin(), moves.end()}});
}

}  // namespace quorvane
