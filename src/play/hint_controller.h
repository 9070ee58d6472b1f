#pragma once
// The in-game hint: on request, while the user is to move, the expert engine searches a copy of
// the game's position for 200 ms on a thread of its own, and the suggested move's two squares
// are tinted on the board. A tap on the board, a turn change (a move or a new game) or the
// controller's end cancels a hint: the search is stopped and joined, and the tint is removed.
//
// The search never touches the game's engine: the position is copied on the main thread, when
// the user is to move (so the computer is not searching). Its result comes back through the
// dispatcher, which the game drains every frame; a result of a cancelled request is dropped.
// Main thread only, except the search itself. Game and board must outlive the controller.

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "ai/expert/expert_search.h"
#include "platform/event.h"
#include "play/dispatcher.h"
#include "rules/move.h"

namespace quorvane {

class Board;
class Game;

class HintController {
  public:
    static constexpr std::int64_t kBudgetMs = 200;

    HintController(Game& game, Board& board, Dispatcher& dispatcher = Dispatcher::Instance());
    ~HintController();
    HintController(const HintController&) = delete;
    HintController& operator=(const HintController&) = delete;

    // Starts a search unless the computer is to move, the game is over, or one already runs.
    void RequestHint();
    // Stops a running search and removes a shown hint.
    void Cancel();

    [[nodiscard]] bool Thinking() const { return thinking_; }
    // The move shown on the board, if any.
    [[nodiscard]] const std::optional<Move>& suggestion() const { return suggestion_; }
    [[nodiscard]] bool CanHint() const;

  private:
    void Show(const Move& move);
    void ClearTint();

    Game& game_;
    Board& board_;
    Dispatcher& dispatcher_;
    ExpertSearch search_{8};
    std::optional<Move> suggestion_;
    bool thinking_ = false;
    // Bumped by every request and cancel: a queued result of another request is dropped.
    std::uint64_t request_ = 0;
    // Queued results hold it weakly; they do nothing once the controller is gone.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    SubscriptionId tapSubscription_ = 0;
    SubscriptionId turnSubscription_ = 0;
    // Last member: joined (by the destructor's Cancel) before anything it uses goes.
    std::jthread worker_;
};

}  // namespace quorvane
