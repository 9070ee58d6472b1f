#include "rules/engine.h"

#include "rules/black_pawn_move.h"
#include "rules/white_pawn_move.h"

namespace quorvane {
namespace {

// Every pawn can advance at most six times, so no game from any position is longer.
constexpr std::size_t kMaxGameLength = 16 * 6;

const PawnMove& MovesOf(bool isBlack) {
    return PawnMove::Instance(isBlack);
}

}  // namespace

Engine::Engine() {
    moveStack_.reserve(kMaxGameLength);
    positionsBefore_.reserve(kMaxGameLength);
    NewGame();
}

void Engine::NewGame() {
    moveStack_.clear();
    positionsBefore_.clear();
    boardState_ = BoardState();
    NotifyWhitePawnsChanged();
    NotifyBlackPawnsChanged();
}

void Engine::SetBoard(const BoardState& position) {
    boardState_ = position;
}

std::vector<Move> Engine::GetAllMoves(bool isBlack) const {
    const BoardState& s = boardState_;
    return MovesOf(isBlack).GetAllMoves(s.WhitePawns, s.BlackPawns, s.EP);
}

void Engine::AppendAllMoves(bool isBlack, MoveList& moves) const {
    const BoardState& s = boardState_;
    if (isBlack) {
        BlackPawnMove::AppendAll(s.WhitePawns, s.BlackPawns, s.EP, moves);
    } else {
        WhitePawnMove::AppendAll(s.WhitePawns, s.BlackPawns, s.EP, moves);
    }
}

int Engine::CountAllMoves(bool isBlack) const {
    const BoardState& s = boardState_;
    return isBlack ? BlackPawnMove::CountAll(s.WhitePawns, s.BlackPawns, s.EP)
                   : WhitePawnMove::CountAll(s.WhitePawns, s.BlackPawns, s.EP);
}

std::vector<Move> Engine::GetMovesFrom(int square, bool pawnColorBlack) const {
    const BoardState& s = boardState_;
    return MovesOf(pawnColorBlack).GetMoves(square, s.WhitePawns, s.BlackPawns, s.EP);
}

int Engine::MakeMove(const Move& move) {
    // A copy: the stores into the position below cannot alias it, so its fields stay in
    // registers.
    const Move m = move;
    positionsBefore_.push_back(boardState_);
    boardState_.Apply(m, ZobristHash::Toggles());
    moveStack_.push_back(m);
    NotifyWhitePawnsChanged();
    NotifyBlackPawnsChanged();
    return GameOver();
}

void Engine::UndoMove() {
    if (moveStack_.empty()) {
        return;
    }
    moveStack_.pop_back();
    // Every Set and Clear of the move undone at once; en passant and the side to move come back
    // as they were, also when the stack is now empty.
    boardState_ = positionsBefore_.back();
    positionsBefore_.pop_back();
    NotifyWhitePawnsChanged();
    NotifyBlackPawnsChanged();
}

int Engine::GameOver() {
    return Outcome(boardState_, winMethod);
}

int Engine::Outcome(const BoardState& s, WinMethod& method) {
    // Nearly every position asked about goes on, and saying so needs only the mover's answer.
    if (GameGoesOn(s)) {
        method = WinMethod::NONE;
        return RESULT_GAME_NOT_OVER;
    }
    if (s.BlackPawns == 0) {
        method = WinMethod::ELIMINATION;
        return RESULT_WHITE_WINS;
    }
    if (s.WhitePawns == 0) {
        method = WinMethod::ELIMINATION;
        return RESULT_BLACK_WINS;
    }
    if ((s.BlackPawns & BitBoardUtils::FirstRank) != 0) {
        method = WinMethod::LAST_RANK_REACHED;
        return RESULT_BLACK_WINS;
    }
    if ((s.WhitePawns & BitBoardUtils::EighthRank) != 0) {
        method = WinMethod::LAST_RANK_REACHED;
        return RESULT_WHITE_WINS;
    }
    // Both sides are asked with the one en-passant record, whoever made the double push.
    const bool whiteCanMove = WhitePawnMove::AnyMove(s.WhitePawns, s.BlackPawns, s.EP);
    const bool blackCanMove = BlackPawnMove::AnyMove(s.WhitePawns, s.BlackPawns, s.EP);
    if (!whiteCanMove && !blackCanMove) {
        return RESULT_DRAWN;
    }
    if (s.BlacksTurn && !blackCanMove) {
        method = WinMethod::NO_MOVES;
        return RESULT_WHITE_WINS;
    }
    if (!s.BlacksTurn && !whiteCanMove) {
        method = WinMethod::NO_MOVES;
        return RESULT_BLACK_WINS;
    }
    method = WinMethod::NONE;
    return RESULT_GAME_NOT_OVER;
}

void Engine::NotifyWhitePawnsChanged() {
    if (WhitePawnsChanged.HasSubscribers()) {
        WhitePawnsChanged.Raise(*this, BoardChangeEventArgs{boardState_.WhitePawns});
    }
}

void Engine::NotifyBlackPawnsChanged() {
    if (BlackPawnsChanged.HasSubscribers()) {
        BlackPawnsChanged.Raise(*this, BoardChangeEventArgs{boardState_.BlackPawns});
    }
}

std::string_view ToString(Engine::WinMethod method) {
    switch (method) {
        case Engine::WinMethod::NONE:
            return "NONE";
        case Engine::WinMethod::ELIMINATION:
            return "ELIMINATION";
        case Engine::WinMethod::LAST_RANK_REACHED:
            return "LAST_RANK_REACHED";
        case Engine::WinMethod::NO_MOVES:
            return "NO_MOVES";
    }
    return "UNKNOWN";
}

}  // namespace quorvane
