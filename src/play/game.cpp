/*
 * Plays the turns of a game by keeping the engine's position, the pawns on the board and history_
 * in step. A move enters through a tap in OnSquareClicked or through a queued reply in
 * HandleAIMove; both play it in the engine first, then call MakeMove to show and record it.
 * ShowResultIfFinished then either ends the game or lets SwitchTurn flip currentPlayer_, and
 * StartTurn announces the turn and wakes the computer. A new game or a takeback also changes the
 * engine, so both stop the search first.
 */
#include "play/game.h"

#include "ai/ai_player.h"
#include "ai/profile.h"
#include "play/board.h"
#include "play/square.h"
#include "rules/game_outcome.h"

namespace quorvane {

Game::Game(Board& board, Dispatcher& dispatcher) : board_(board), dispatcher_(dispatcher) {}

Game::~Game() {
    StopComputer();
    board_.OnSquareClicked.Unsubscribe(boardSubscription_);
}

void Game::StopComputer() {
    // Joining the search before anything else touches the engine keeps the engine one-user.
    if (players_[1]) {
        players_[1]->Stop();
    }
    players_[1].reset();
    currentGame_.reset();
}

void Game::NewGameInit(bool playBlack, Difficulty difficulty) {
    ResumeGameInit(playBlack, difficulty, {});
}

void Game::ResumeGameInit(bool playBlack, Difficulty difficulty, std::span<const Move> moves) {
    StopComputer();
    // Only the token's lifetime matters; the number in it is never read.
    currentGame_ = std::make_shared<const int>(0);
    gameFinished_ = false;
    lastHighlighted_.reset();
    moveSelected_ = false;
    lastMove_.reset();
    movesPlayed_ = 0;
    history_.clear();
    deferredReply_.reset();

    board_.NewGame(!playBlack);
    engine_.NewGame();
    players_[0] =
        std::make_unique<Player>(Player::PlayerNum::ONE, Player::PlayerType::HUMAN, playBlack);
    auto computer =
        std::make_unique<AIPlayer>(Player::PlayerNum::TWO, Player::PlayerType::AI, !playBlack,
                                   engine_, Profile::Instance(difficulty, engine_), aiSeed_);
    (void)computer->OnMoveAvailable.Subscribe(
        [this, game = std::weak_ptr<const int>(currentGame_)](Player&, const MoveEventArgs& e) {
            OnAIMoveAvailable(game, e);
        });
    players_[1] = std::move(computer);
    // White moves first. With the user playing Black, seat 1 starts, and after three replayed
    // moves the seat has gone 1, 0, 1, 0, so the user is to move.
    currentPlayer_ = playBlack ? 1 : 0;
    ReplayQuietly(moves);

    // The previous game's tap handler may still be there, and beside the new one it would have
    // each tap handled twice.
    board_.OnSquareClicked.Unsubscribe(boardSubscription_);
    boardSubscription_ = board_.OnSquareClicked.Subscribe(
        [this](Board& sender, const BoardEventArgs& e) { OnSquareClicked(sender, e); });
    if (HistoryChanged.HasSubscribers()) {
        HistoryChanged.Raise(*this, {});
    }
    StartTurn();
}

// A resumed game's moves appear at once, without slides or sounds; the history is announced
// once afterwards.
void Game::ReplayQuietly(std::span<const Move> moves) {
    const bool animated = board_.animationsEnabled();
    board_.SetAnimationsEnabled(false);
    replaying_ = true;
    for (const Move& move : moves) {
        (void)engine_.MakeMove(move);
        MakeMove(move, false);
        currentPlayer_ = 1 - currentPlayer_;
    }
    replaying_ = false;
    board_.SetAnimationsEnabled(animated);
}

// Announces whose turn it is and, when it is the computer's, sets it thinking.
void Game::StartTurn() {
    if (TurnChanged.HasSubscribers()) {
        TurnChanged.Raise(*this, {SeatToMove().IsAI(), GetWhoseTurnStatus()});
    }
    // The announcement comes first because listeners may read the engine, which belongs to the
    // search once PlayAsync is called.
    if (SeatToMove().IsAI()) {
        SeatToMove().PlayAsync();
    }
}

void Game::FrameStep() {
    dispatcher_.InvokePending();
    if (deferredReply_ && !board_.IsSliding()) {
        const Reply reply = *deferredReply_;
        // Emptied before the reply is applied, so that it cannot be played a second time on a
        // later frame.
        deferredReply_.reset();
        HandleAIMove(reply.move, reply.result);
    }
}

bool Game::IsAIsTurn() const {
    return players_[currentPlayer_] && SeatToMove().IsAI();
}

std::string Game::GetWhoseTurnStatus() const {
    return SeatToMove().IsBlack ? "Black's turn" : "White's turn";
}

std::optional<Move> Game::GetMoveWithToSquare(const std::optional<std::vector<Move>>& moves,
                                              int target) {
    if (!moves) {
        return std::nullopt;
    }
    for (const Move& move : *moves) {
        if (move.To == target) {
            return move;
        }
    }
    return std::nullopt;
}

void Game::SwitchTurn() {
    currentPlayer_ = 1 - currentPlayer_;
    StartTurn();
}

bool Game::ShowResultIfFinished(int result) {
    if (result == Engine::RESULT_GAME_NOT_OVER) {
        return false;
    }
    const GameOutcome outcome = GameOutcome::Of(result, engine_.winMethod);
    const bool userIsBlack = players_[0]->IsBlack;
    std::string status = "Game Drawn!";
    if (outcome.UserWon(userIsBlack)) {
        status = "You won!";
    } else if (outcome.UserLost(userIsBlack)) {
        status = "You lost!";
    }
    if (GameFinished.HasSubscribers()) {
        GameFinished.Raise(
            *this, GameFinishedEventArgs(result, status, userIsBlack, players_[1]->Difficulty,
                                         outcome.winMethod));
    }
    // Set after the event, so listeners still read gameFinished() as false while they handle the
    // result.
    gameFinished_ = true;
    return true;
}

// The engine is left alone here: callers play the move there themselves, and the replay loop does
// so too.
void Game::MakeMove(const Move& move, bool fromAI) {
    if (lastMove_) {
        board_.HighlightSquaresForMove(lastMove_, false, fromAI);
    }
    board_.MakeMove(move);
    board_.HighlightSquaresForMove(move, true, fromAI);
    lastMove_ = move;
    ++movesPlayed_;
    history_.push_back(move);
    if (!replaying_ && HistoryChanged.HasSubscribers()) {
        HistoryChanged.Raise(*this, {move});
    }
}

// When a move came, the engine's own result replaces lastResult; without a move, the result that
// came with the reply decides whether the game is over.
void Game::HandleAIMove(const std::optional<Move>& move, int lastResult) {
    if (move) {
        lastResult = engine_.MakeMove(*move);
        MakeMove(*move, true);
    }
    if (!ShowResultIfFinished(lastResult)) {
        SwitchTurn();
    }
}

void Game::OnAIMoveAvailable(const std::weak_ptr<const int>& game, const MoveEventArgs& e) {
    // The move and result are copied because the closure outlives this call. If the serial was 4
    // when the reply was queued and StopSearch() has since made it 5, the reply is dropped. The
    // token has to be tested before the serial, since reading searchSerial_ goes through a
    // controller that may be gone.
    dispatcher_.Invoke([this, game, serial = searchSerial_, move = e.move, result = e.result] {
        // A move of an abandoned game, or of a controller that is gone, is dropped; so is the
        // move of a search that a takeback stopped.
        if (game.expired() || serial != searchSerial_) {
            return;
        }
        if (board_.IsSliding()) {
            // One slot is enough, because the computer is not asked again until this reply has
            // been applied or dropped.
            deferredReply_ = Reply{move, result};
            return;
        }
        HandleAIMove(move, result);
    });
}

void Game::OnSquareClicked(Board&, const BoardEventArgs& e) {
    if (gameFinished_) {
        board_.OnSquareClicked.Unsubscribe(boardSubscription_);
        boardSubscription_ = 0;
        if (GameFinished.HasSubscribers()) {
            GameFinished.Raise(*this, GameFinishedEventArgs(true));
        }
        return;
    }
    if (SeatToMove().IsAI()) {
        return;
    }
    // Only the marks go here; the list stays, because the lookup below needs it to match the
    // tapped square with a move.
    if (lastHighlighted_) {
        board_.HighlightSquaresForHint(*lastHighlighted_, false);
    }
    if (e.square == nullptr) {
        return;
    }
    const Square& square = *e.square;
    const std::optional<Move> move = GetMoveWithToSquare(lastHighlighted_, square.number());
    if (moveSelected_ && move && lastHighlighted_) {
        lastHighlighted_.reset();
        moveSelected_ = false;
        board_.ShowSelection(std::nullopt);
        const int result = engine_.MakeMove(*move);
        MakeMove(*move, false);
        if (!ShowResultIfFinished(result)) {
            SwitchTurn();
        }
        return;
    }
    if (!square.hasPawn() || square.pawnColorBlack() != SeatToMove().IsBlack) {
        return;
    }
    lastHighlighted_ = engine_.GetMovesFrom(square.number(), square.pawnColorBlack());
    moveSelected_ = true;
    board_.ShowSelection(square.number());
    board_.HighlightSquaresForHint(*lastHighlighted_, true);
}

bool Game::CanTakeback() const {
    if (gameFinished_ || !players_[0]) {
        return false;
    }
    // Playing Black, the user's first move is the game's second.
    const std::size_t firstUserMove = players_[0]->IsBlack ? 2 : 1;
    return history_.size() >= firstUserMove;
}

bool Game::Takeback() {
    if (!CanTakeback()) {
        return false;
    }
    // While the computer is to move, the last ply is the user's own, so one undo is enough;
    // otherwise the reply lies on top and two are needed. From three plies with the computer
    // thinking, two remain; from four with the user to move, two remain as well. A reply waiting
    // in deferredReply_ counts as thinking, since it is not in history_ yet.
    const bool computerThinking = IsAIsTurn();
    if (computerThinking) {
        StopSearch();
    }
    deferredReply_.reset();
    ClearSelection();
    board_.StopPulses();
    board_.HighlightSquaresForMove(lastMove_, false, false);
    UndoLastPly();
    if (!computerThinking) {
        UndoLastPly();
    }
    lastMove_ = history_.empty() ? std::nullopt : std::optional<Move>(history_.back());
    board_.HighlightSquaresForMove(lastMove_, true, false);
    currentPlayer_ = 0;
    if (HistoryChanged.HasSubscribers()) {
        HistoryChanged.Raise(*this, {});
    }
    if (TurnChanged.HasSubscribers()) {
        TurnChanged.Raise(*this, {false, GetWhoseTurnStatus()});
    }
    return true;
}

// Joined before the engine is touched; a reply it already queued carries the old serial.
void Game::StopSearch() {
    if (players_[1]) {
        players_[1]->Stop();
    }
    // Unlike StopComputer(), this keeps the player and the game token, so the same game goes on.
    ++searchSerial_;
}

// Needs at least one ply in history_, since back() on an empty vector is undefined; Takeback()
// checks CanTakeback() first.
void Game::UndoLastPly() {
    engine_.UndoMove();
    board_.UndoMove(history_.back());
    history_.pop_back();
    --movesPlayed_;
}

void Game::ClearSelection() {
    if (lastHighlighted_) {
        board_.HighlightSquaresForHint(*lastHighlighted_, false);
    }
    lastHighlighted_.reset();
    moveSelected_ = false;
    board_.ShowSelection(std::nullopt);
}

}  // namespace quorvane
