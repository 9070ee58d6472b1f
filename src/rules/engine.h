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
#include "rules/black_pawn_move.h"
#include "rules/board_state.h"
#include "rules/en_passant.h"
#include "rules/move.h"
#include "rules/move_list.h"
#include "rules/white_pawn_move.h"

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
    void SetBoard(const BoardState& position);

    [[nodiscard]] BoardState& GetBoardState() { return boardState_; }
    [[nodiscard]] const BoardState& GetBoardState() const { return boardState_; }

    [[nodiscard]] std::vector<Move> GetAllMoves(bool isBlack) const;
    // The same moves in the same order into a reused list, and their number without building
    // them: for the search and perft, which must not allocate.
    void AppendAllMoves(bool isBlack, MoveList& moves) const;
    [[nodiscard]] int CountAllMoves(bool isBlack) const;
    [[nodiscard]] std::vector<Move> GetMovesFrom(int square, bool pawnColorBlack) const;

    // Makes the move and returns GameOver() of the new position.
    int MakeMove(const Move& move);

    // Takes back the top move: the live position becomes exactly the one the move was made in
    // (pawns, counts, hash, en passant, side to move), restored from a copy kept by MakeMove
    // rather than re-derived. Does nothing (and raises nothing) on an empty stack.
    void UndoMove();

    // One of the four result codes; the first test that applies decides: elimination, last
    // rank reached (Black before White), then whether each side can move.
    int GameOver();

    // GameOver of any position, with what GameOver writes into winMethod written into
    // `method` (left alone on the draw path). Pure: for perft and other callers that walk
    // positions by value.
    [[nodiscard]] static int Outcome(const BoardState& position, WinMethod& method);
    // Whether GameOver would say RESULT_GAME_NOT_OVER: nobody eliminated, no pawn on its last
    // rank, and the side to move can move (the other side then need not be asked).
    [[nodiscard]] static bool GameGoesOn(const BoardState& position) {
        if (IsWonOnPawnSets(position)) {
            return false;
        }
        const BoardState& s = position;
        return s.BlacksTurn ? BlackPawnMove::AnyMove(s.WhitePawns, s.BlackPawns, s.EP)
                            : WhitePawnMove::AnyMove(s.WhitePawns, s.BlackPawns, s.EP);
    }
    // The tests of GameOver that need no move generation: a side eliminated or a pawn on its
    // last rank.
    [[nodiscard]] static bool IsWonOnPawnSets(const BoardState& position) {
        return position.BlackPawns == 0 || position.WhitePawns == 0 ||
               (position.BlackPawns & BitBoardUtils::FirstRank) != 0 ||
               (position.WhitePawns & BitBoardUtils::EighthRank) != 0;
    }

    void NotifyWhitePawnsChanged();
    void NotifyBlackPawnsChanged();

    // The moves made since NewGame, the most recent at the back. Capacity for any legal game is
    // reserved up front, so pushing in the search does not allocate.
    [[nodiscard]] const std::vector<Move>& MoveStack() const { return moveStack_; }

  private:
    BoardState boardState_;
    std::vector<Move> moveStack_;
    // The position before each move on the stack, in step with it.
    std::vector<BoardState> positionsBefore_;
};

// The enumerator's name, e.g. "ELIMINATION".
[[nodiscard]] std::string_view ToString(Engine::WinMethod method);

}  // namespace quorvane
