#pragma once
// The expert search's static evaluation, from the side to move, in hundredths of a pawn:
// material, passed pawns by rank (more when their path is clear), runners nothing can stop,
// doubled and isolated pawns, pawns defended by a neighbour, and mobility. Proven races and
// dead positions are answered exactly by the search before it asks for this estimate.
// A pure function of the position; no allocation.

#include "ai/expert/expert_position.h"

namespace quorvane {

class ExpertEvaluator {
  public:
    [[nodiscard]] static int Evaluate(const ExpertPosition& position);

    // The same from White's point of view.
    [[nodiscard]] static int EvaluateForWhite(const ExpertPosition& position);
};

}  // namespace quorvane
