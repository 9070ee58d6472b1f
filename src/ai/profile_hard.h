/*
 * The heaviest of the three fixed levels: depth 5, table capacity 10000.
 */
#pragma once

#include "ai/profile.h"

namespace quorvane {

class ProfileHard final : public Profile {
  public:
    // Inside this body Difficulty_() already resolves to this class's override.
    explicit ProfileHard(Engine& engine) : Profile(engine) { BuildEvaluator(); }

    [[nodiscard]] int Depth() const override { return 5; }
    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_HARD; }
    [[nodiscard]] int CacheCapacity() const override { return 10000; }
};

}  // namespace quorvane
