#pragma once
// Runs one game of the user against the computer on a board view.
//
// The user's taps arrive through the board's OnSquareClicked; the computer searches on its own
// thread and its move comes back through the dispatcher, which FrameStep() drains on the main
// thread. Everything here runs on the main thread except the search. A new game, or the
// destruction of the controller, first stops and joins the computer's search and drops whatever
// the old game had queued, so no move of an old game ever reaches a new one.
//
// While the board still slides the user's pawn, the computer's reply waits (the engine does
// not: the search starts at once). Takeback undoes the user's last move and the reply to it,
// also while the computer is thinking (its search is stopped and joined first); it never ends
// or counts a game.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ai/difficulty.h"
#include "ai/player.h"
#include "platform/event.h"
#include "play/board_event_args.h"
#include "play/dispatcher.h"
#include "play/game_finished_event_args.h"
#include "play/history_changed_event_args.h"
#include "play/turn_change_event_args.h"
#include "rules/engine.h"
#include "rules/move.h"

namespace quorvane {

class Board;

class Game {
  public:
    // The board must outlive the controller.
    explicit Game(Board& board, Dispatcher& dispatcher = Dispatcher::Instance());
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Event<Game, GameFinishedEventArgs> GameFinished;
    Event<Game, TurnChangeEventArgs> TurnChanged;
    // Raised after every move shown on the board, after a takeback and at a new game.
    Event<Game, HistoryChangedEventArgs> HistoryChanged;

    void NewGameInit(bool playBlack, Difficulty difficulty);
    // A new game that first replays `moves` from the start position, then carries on as
    // NewGameInit does from there (the computer starts thinking when it is to move). The moves
    // must be legal in turn and leave the game running (see ParseSavedGame).
    void ResumeGameInit(bool playBlack, Difficulty difficulty, std::span<const Move> moves);

    // The per-frame step: applies what the computer announced since the last frame.
    void FrameStep();

    [[nodiscard]] std::string GetWhoseTurnStatus() const;
    [[nodiscard]] static std::optional<Move> GetMoveWithToSquare(
        const std::optional<std::vector<Move>>& moves, int target);

    void SwitchTurn();
    bool ShowResultIfFinished(int result);
    void MakeMove(const Move& move, bool fromAI);
    void HandleAIMove(const std::optional<Move>& move, int lastResult);
    void OnSquareClicked(Board& sender, const BoardEventArgs& e);

    // Whether Takeback would do anything: the game runs and the user has moved in it.
    [[nodiscard]] bool CanTakeback() const;
    // Undoes the user's last move and, if it came, the computer's reply; the user is to move
    // again. False (and nothing changes) when CanTakeback is false.
    bool Takeback();

    // Seeds the computer players of later games (tests and reproducible play); none = the clock.
    void SetAISeed(std::optional<std::uint64_t> seed) { aiSeed_ = seed; }

    // The computer's search works on this engine: read it only while the user is to move or the
    // game is over. The two below are the main thread's own record and safe at any time.
    [[nodiscard]] const Engine& engine() const { return engine_; }
    [[nodiscard]] int movesPlayed() const { return movesPlayed_; }
    [[nodiscard]] const std::optional<Move>& lastMove() const { return lastMove_; }
    // Every move shown on the board in this game, in order.
    [[nodiscard]] const std::vector<Move>& history() const { return history_; }
    [[nodiscard]] bool gameFinished() const { return gameFinished_; }
    [[nodiscard]] bool moveSelected() const { return moveSelected_; }
    [[nodiscard]] int currentPlayer() const { return currentPlayer_; }
    [[nodiscard]] bool IsAIsTurn() const;
    // The seat at index 0 (user) or 1 (computer); null before the first game.
    [[nodiscard]] const Player* player(int index) const { return players_[index].get(); }

  private:
    // Runs on the search thread: only queues the move for the main thread.
    void OnAIMoveAvailable(const std::weak_ptr<const int>& game, const MoveEventArgs& e);
    void StopComputer();
    void StopSearch();
    void ReplayQuietly(std::span<const Move> moves);
    void UndoLastPly();
    void ClearSelection();
    void StartTurn();
    [[nodiscard]] Player& SeatToMove() const { return *players_[currentPlayer_]; }

    Board& board_;
    Dispatcher& dispatcher_;
    Engine engine_;
    std::array<std::unique_ptr<Player>, 2> players_;
    int currentPlayer_ = 0;
    bool gameFinished_ = false;
    std::optional<std::vector<Move>> lastHighlighted_;
    bool moveSelected_ = false;
    std::optional<Move> lastMove_;
    int movesPlayed_ = 0;
    std::vector<Move> history_;
    // A reply that arrived while the user's pawn was still sliding.
    struct Reply {
        std::optional<Move> move;
        int result;
    };
    std::optional<Reply> deferredReply_;
    // Changed only while no search runs; a queued reply of an earlier search no longer matches.
    std::uint64_t searchSerial_ = 0;
    bool replaying_ = false;
    SubscriptionId boardSubscription_ = 0;
    // One token per game; queued computer moves hold it weakly and are dropped once it is gone.
    std::shared_ptr<const int> currentGame_;
    std::optional<std::uint64_t> aiSeed_;
};

}  // namespace quorvane
