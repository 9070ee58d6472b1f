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
    currentGame_ = std::make_shared<const int>(0);
    gameFinished_ = false;
    lastHighlighted_.reset();
    moveSelected_ = false;
    lastMove_.reset();
    movesPlayed_ = 0;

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
    currentPlayer_ = playBlack ? 1 : 0;
    for (const Move& move : moves) {
        (void)engine_.MakeMove(move);
        MakeMove(move, false);
        currentPlayer_ = 1 - currentPlayer_;
    }

    board_.OnSquareClicked.Unsubscribe(boardSubscription_);
    boardSubscription_ = board_.OnSquareClicked.Subscribe(
        [this](Board& sender, const BoardEventArgs& e) { OnSquareClicked(sender, e); });
    StartTurn();
}

// Announces whose turn it is and, when it is the computer's, sets it thinking.
void Game::StartTurn() {
    if (TurnChanged.HasSubscribers()) {
        TurnChanged.Raise(*this, {SeatToMove().IsAI(), GetWhoseTurnStatus()});
    }
    if (SeatToMove().IsAI()) {
        SeatToMove().PlayAsync();
    }
}

void Game::FrameStep() {
    dispatcher_.InvokePending();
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
    gameFinished_ = true;
    return true;
}

void Game::MakeMove(const Move& move, bool fromAI) {
    if (lastMove_) {
        board_.HighlightSquaresForMove(lastMove_, false, fromAI);
    }
    board_.MakeMove(move);
    board_.HighlightSquaresForMove(move, true, fromAI);
    lastMove_ = move;
    ++movesPlayed_;
}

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
    dispatcher_.Invoke([this, game, move = e.move, result = e.result] {
        // A move of an abandoned game, or of a controller that is gone, is dropped.
        if (!game.expired()) {
            HandleAIMove(move, result);
        }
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
    board_.HighlightSquaresForHint(*lastHighlighted_, true);
}

}  // namespace quorvane
