#pragma once
// The rules state of one game at a time: the live position (owned by value and changed in
// place), the stack of moves made, move lists and the outcome test.
//
// Not synchronised: one thread at a time (the search uses it on its worker thread while the
// main thread leaves it alone). MakeMove trusts its argument: pass only moves generated for the
// live position and the side to move. The pawn-change events are raised, White first, at the
// end of NewGame, MakeMove and UndoMove on the calling thread; their argument is built only
// when somebody listens.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "rules/bit_board_utils.h"
#include "rules/board_state.h"
#include "rules/en_passant.h"
#include "rules/move.h"

namespace quorvane {

class Engine {
  public:
    static constexpr int RESULT_GAME_NOT_OVER = 0;
    static constexpr int RESULT_BLACK_WINS = -1;
    static constexpr int RESULT_WHITE_WINS = 1;
    static constexpr int RESULT_DRAWN = 2;

    enum class WinMethod { NONE = 0, ELIMINATION = 1, LAST_RANK_REACHED = 2, NO_MOVES = 3 };

    struct BoardChangeEventArgs {
        Bitboard newBoard;  // the current pawn set of the colour the event is about
    };
    using BoardChangeEvent = Event<Engine, BoardChangeEventArgs>;
    using BoardChangeHandler = BoardChangeEvent::Handler;

    // Written by every GameOver except on its draw path, which leaves the previous verdict.
    WinMethod winMethod = WinMethod::NONE;

    BoardChangeEvent WhitePawnsChanged;
    BoardChangeEvent BlackPawnsChanged;

    // Starts the first game.
    Engine();

    // Empties the stack, puts the start position in place and raises both events.
    void NewGame();

    // Copies the position into the live one. Stack, winMethod and events are left alone.
    // Undoing every move made after it restores it exactly, en passant and side to move included.
    void SetBoard(const BoardState& position);

    [[nodiscard]] BoardState& GetBoardState() { return boardState_; }
    [[nodiscard]] const BoardState& GetBoardState() const { return boardState_; }

    [[nodiscard]] std::vector<Move> GetAllMoves(bool isBlack) const;
    [[nodiscard]] std::vector<Move> GetMovesFrom(int square, bool pawnColorBlack) const;

    // Makes the move and returns GameOver() of the new position.
    int MakeMove(const Move& move);

    // Takes back the top move; does nothing (and raises nothing) on an empty stack.
    void UndoMove();

    // One of the four result codes; the first test that applies decides: elimination, last
    // rank reached (Black before White), then whether each side can move.
    int GameOver();

    void NotifyWhitePawnsChanged();
    void NotifyBlackPawnsChanged();

    // The moves made since NewGame, the most recent at the back. Capacity for any legal game is
    // reserved up front, so pushing in the search does not allocate.
    [[nodiscard]] const std::vector<Move>& MoveStack() const { return moveStack_; }

  private:
    void StartFrom(const BoardState& position);

    BoardState boardState_;
    std::vector<Move> moveStack_;
    // What an empty stack re-derives en passant and the side to move from.
    EnPassant rootEP_;
    bool rootBlacksTurn_ = false;
};

// The enumerator's name, e.g. "ELIMINATION".
[[nodiscard]] std::string_view ToString(Engine::WinMethod method);

}  // namespace quorvane
