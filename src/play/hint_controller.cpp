/*
 * Runs one hint search at a time on worker_ and carries its result back to the main thread through
 * the dispatcher. RequestHint first cancels what is left of the previous hint, then copies the
 * position and starts the thread; the queued result calls Show only if its request number is still
 * current. Cancel is the common way out for taps, turn changes, new requests and destruction.
 */
#include "play/hint_controller.h"

#include <array>

#include "ai/expert/expert_position.h"
#include "play/board.h"
#include "play/game.h"

namespace quorvane {

HintController::HintController(Game& game, Board& board, Dispatcher& dispatcher)
    : game_(game), board_(board), dispatcher_(dispatcher) {
    tapSubscription_ =
        board_.OnSquareClicked.Subscribe([this](Board&, const BoardEventArgs&) { Cancel(); });
    turnSubscription_ =
        game_.TurnChanged.Subscribe([this](Game&, const TurnChangeEventArgs&) { Cancel(); });
}

HintController::~HintController() {
    Cancel();
    board_.OnSquareClicked.Unsubscribe(tapSubscription_);
    game_.TurnChanged.Unsubscribe(turnSubscription_);
}

bool HintController::CanHint() const {
    return game_.player(0) != nullptr && !game_.gameFinished() && !game_.IsAIsTurn();
}

void HintController::RequestHint() {
    if (thinking_ || !CanHint()) {
        return;
    }
    // Also joins a worker that has already finished, so search_ is never used by two threads, and
    // removes the tint of the previous hint.
    Cancel();
    // Read while the user is to move: the computer's search is not using the engine now.
    const ExpertPosition position(game_.engine().GetBoardState());
    if (position.Outcome() != ExpertOutcome::NOT_OVER) {
        return;
    }
    thinking_ = true;
    const std::uint64_t request = request_;
    const std::weak_ptr<const int> alive = alive_;
    worker_ = std::jthread([this, position, request, alive](std::stop_token stop) {
        const SearchResult result =
            search_.Search(position, SearchLimits{.movetime = kBudgetMs}, {}, stop);
        if (stop.stop_requested() || result.best.IsNone()) {
            return;
        }
        const Move move = result.best.ToMove(position.BlackToMove());
        // The weak pointer is tested first: request_ is a member and may be read only while the
        // controller exists.
        dispatcher_.Invoke([this, move, request, alive] {
            if (alive.lock() && request == request_) {
                thinking_ = false;
                Show(move);
            }
        });
    });
}

void HintController::Cancel() {
    // Joining does not take back a result that is already queued. If that one captured request 1,
    // the counter is now 2 and it is dropped.
    ++request_;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    thinking_ = false;
    ClearTint();
}

void HintController::Show(const Move& move) {
    suggestion_ = move;
    // Both squares, as the targets of the move and of its reverse.
    const std::array<Move, 2> squares = {move, Move(move.To, move.From, move.IsBlack)};
    board_.HighlightSquaresForHint(squares, true);
}

void HintController::ClearTint() {
    if (!suggestion_) {
        return;
    }
    // The same pair of squares as in Show, so exactly the squares tinted there are cleared.
    const std::array<Move, 2> squares = {
        *suggestion_, Move(suggestion_->To, suggestion_->From, suggestion_->IsBlack)};
    board_.HighlightSquaresForHint(squares, false);
    suggestion_.reset();
    // The last move's marking may share a square with the hint.
    board_.HighlightSquaresForMove(game_.lastMove(), true, false);
}

}  // namespace quorvane
