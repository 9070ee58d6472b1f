#pragma once
// Exact knowledge of races to the last rank and of positions where nothing can change, used by
// the expert evaluator. Every verdict here is proven from the rules, not estimated.

#include <optional>

#include "ai/expert/expert_position.h"

namespace quorvane {

struct RaceVerdict {
    bool sideToMoveWins = false;
    // Plies until the winning pawn stands on its last rank.
    int plies = 0;
};

class RaceAnalysis {
  public:
    // Moves a pawn on `square` needs to reach its last rank with nothing in its way (a double
    // push from the starting rank counts as one move).
    [[nodiscard]] static int MovesToPromote(int square, bool isBlack);

    // A runner is a pawn that nothing can ever stop: no pawn of either colour stands ahead of it
    // on its own or a neighbouring file, so no enemy pawn can block it, capture it, or get there
    // by capturing. The fewest moves one of the side's runners needs, if it has any.
    [[nodiscard]] static std::optional<int> FastestRunner(const ExpertPosition& position,
                                                          bool forBlack);

    // A lower bound on the moves any pawn of the side needs to reach its last rank.
    [[nodiscard]] static std::optional<int> FastestAnyPawn(const ExpertPosition& position,
                                                           bool forBlack);

    // A proven race: one side's runner arrives before the other side can bring any pawn to its
    // last rank. While the runner walks, its side always has a move and keeps at least that pawn,
    // so no other ending can come first.
    [[nodiscard]] static std::optional<RaceVerdict> ProvenRace(const ExpertPosition& position);

    // No pawn can ever capture or be captured (no enemy pawn ahead on a neighbouring file),
    // every pawn faces an enemy pawn ahead on its own file, and no file holds two pawns of one
    // colour. Then every move shortens a gap that
    // both sides share, so both keep a move until every file is closed, and the game ends with
    // neither side able to move: a draw.
    [[nodiscard]] static bool IsDeadDraw(const ExpertPosition& position);
};

}  // namespace quorvane
