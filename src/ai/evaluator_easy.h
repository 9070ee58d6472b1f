#pragma once
// The evaluator of the easy level; it keeps the base class's weights.

#include "ai/evaluator.h"

namespace quorvane {

class EvaluatorEasy final : public Evaluator {
  public:
    using Evaluator::Evaluator;

    // The base class's scoring with its weights called directly.
    [[nodiscard]] int Score(const BoardState& position, float depthBonus) override;

    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_EASY; }
};

}  // namespace quorvane
