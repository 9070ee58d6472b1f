/*
 * The middle one of the three fixed levels: depth 3, table capacity 5000.
 */
#pragma once

#include "ai/profile.h"

namespace quorvane {

class ProfileMed final : public Profile {
  public:
    // The base must be constructed first, since BuildEvaluator uses its engine_.
    explicit ProfileMed(Engine& engine) : Profile(engine) { BuildEvaluator(); }

    [[nodiscard]] int Depth() const override { return 3; }
    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_MEDIUM; }
    [[nodiscard]] int CacheCapacity() const override { return 5000; }
};

}  // namespace quorvane
