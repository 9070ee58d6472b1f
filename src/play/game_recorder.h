#pragma once
// Keeps the running game resumable: after every change of turn it stores the user's colour,
// the difficulty and the moves played; when the game ends it forgets it. Subscribes to the
// game for its own lifetime; the game and the store must outlive it. Main thread only.

#include "platform/event.h"

namespace quorvane {

class Game;
class ResumeStore;

class GameRecorder {
  public:
    GameRecorder(Game& game, ResumeStore& store);
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

  private:
    void Keep();

    Game& game_;
    ResumeStore& store_;
    SubscriptionId turnChanged_;
    SubscriptionId gameFinished_;
};

}  // namespace quorvane
