#pragma once
// Scores a position from White's point of view (positive favours White) for the leaves of the
// search: material, a won game (worth more the nearer the root it is found), passed pawns,
// advancement by rank, stacked pawns and pawns on unsafe squares. Every weight sits behind a
// virtual operation so that a subclass can tune it; the base class holds the weights in use.
//
// The engine is not owned and must outlive the evaluator. Score asks the engine whether the
// game is over (which records the engine's win method), so the position scored must be the
// engine's current one. Allocation-free; not synchronised (the search's thread only).

#include <memory>

#include "ai/difficulty.h"
#include "rules/bit_board_utils.h"

namespace quorvane {

class BoardState;
class Engine;

class Evaluator {
  public:
    explicit Evaluator(Engine& engine) : engine_(engine) {}
    virtual ~Evaluator() = default;
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // A new medium evaluator whatever the difficulty: every level scores with one weight set.
    [[nodiscard]] static std::unique_ptr<Evaluator> Instance(Difficulty difficulty, Engine& engine);

    [[nodiscard]] virtual Difficulty Difficulty_() const = 0;

    // depthBonus is 0 at the leaves and grows toward 1 nearer the root; it scales the win term.
    [[nodiscard]] virtual int Score(const BoardState& position, float depthBonus);
    // Score for a position whose engine.GameOver() the caller already holds (the search has it
    // from MakeMove): the same value without asking the engine again. The default calls Score,
    // so that a subclass overriding Score is honoured.
    [[nodiscard]] virtual int ScoreWithResult(const BoardState& position, float depthBonus,
                                              int result);

    [[nodiscard]] virtual int GetWinWeight() const { return 500; }
    [[nodiscard]] virtual int GetPawnCountWeight() const { return 20; }
    [[nodiscard]] virtual bool FavorMovingAhead() const { return true; }
    [[nodiscard]] virtual int GetPassedPawnWeight() const { return 50; }
    // file 0..7 = a..h; pawns stacked on an edge file cost double.
    [[nodiscard]] virtual int GetStackedPawnPenalty(int file) const;
    // rank 1..8 counted from White's side.
    [[nodiscard]] virtual int GetRankWeight(int rank, bool forBlack) const;
    [[nodiscard]] virtual int GetRankWeightForPasser(int rank, bool forBlack) const;
    [[nodiscard]] virtual int GetUnsafeSquareWeight() const { return 0; }

    // That side's pawns with no enemy pawn ahead of them on their own or a neighbouring file.
    [[nodiscard]] static Bitboard GetPassedPawns(const BoardState& pos, bool forBlack);
    // Squares the enemy attacks more often than that side defends them.
    [[nodiscard]] static Bitboard GetUnsafeSquares(const BoardState& pos, bool forBlack);

    // weight + weight * depthBonus in 32-bit float arithmetic, truncated toward zero;
    // just weight when depthBonus is not positive.
    [[nodiscard]] static int WinTerm(int weight, float depthBonus);

  protected:
    [[nodiscard]] Engine& engine() const { return engine_; }

  private:
    Engine& engine_;
};

}  // namespace quorvane
