#pragma once
// One seat of a game. A plain Player is the user's seat and does nothing by itself; the
// computer's seat is an AIPlayer. The seat's identity is fixed at construction, so it may be
// read from any thread.
//
// OnMoveAvailable is raised on the thread that calls the Notify operations (for the computer,
// its search thread). Subscribe before asking the player to play; the event is not
// synchronised, so do not change its subscriptions while a search runs.

#include "ai/difficulty.h"
#include "ai/move_event_args.h"
#include "platform/event.h"
#include "rules/move.h"

namespace quorvane {

class Player {
  public:
    enum class PlayerType { HUMAN = 0, AI = 1 };
    enum class PlayerNum { ONE = 0, TWO = 1 };
    using MoveEventArgs = quorvane::MoveEventArgs;
    using MoveHandler = Event<Player, MoveEventArgs>::Handler;

    // A plain player's Difficulty stays DIFFICULTY_EASY (0).
    Player(PlayerNum num, PlayerType type, bool isBlack)
        : Player(num, type, isBlack, quorvane::Difficulty::DIFFICULTY_EASY) {}
    virtual ~Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Event<Player, MoveEventArgs> OnMoveAvailable;

    const PlayerType Type;
    const PlayerNum Number;
    const bool IsBlack;
    const quorvane::Difficulty Difficulty;

    // Raise OnMoveAvailable (when it has handlers) with the move, or with the result and no move.
    virtual void NotifyMoveAvailable(const Move& move);
    virtual void NotifyResult(int result);

    [[nodiscard]] virtual bool IsPlayerOne() const { return Number == PlayerNum::ONE; }
    [[nodiscard]] virtual bool IsAI() const { return Type == PlayerType::AI; }

    virtual void Play() {}
    // Throws std::logic_error("not implemented"): only the computer plays by itself.
    virtual void PlayAsync();
    // Ends this seat's thinking and waits for it; nothing is announced afterwards. A plain
    // player never thinks, so there is nothing to stop.
    virtual void Stop() {}

  protected:
    Player(PlayerNum num, PlayerType type, bool isBlack, quorvane::Difficulty difficulty)
        : Type(type), Number(num), IsBlack(isBlack), Difficulty(difficulty) {}
};

}  // namespace quorvane
