#pragma once
// The evaluator of the medium level; it keeps the base class's weights.

#include "ai/evaluator.h"

namespace quorvane {

class EvaluatorMed final : public Evaluator {
  public:
    using Evaluator::Evaluator;

    // The base class's scoring with its weights called directly (and folded into masks).
    [[nodiscard]] int Score(const BoardState& position, float depthBonus) override;
    [[nodiscard]] int ScoreWithResult(const BoardState& position, float depthBonus,
                                      int result) override;

    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_MEDIUM; }
};

}  // namespace quorvane
