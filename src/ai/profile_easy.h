/*
 * The lightest of the three fixed levels: depth 2, table capacity 1000.
 */
#pragma once

#include "ai/profile.h"

namespace quorvane {

class ProfileEasy final : public Profile {
  public:
    // Not done in the base constructor, where Difficulty_() is still pure virtual.
    explicit ProfileEasy(Engine& engine) : Profile(engine) { BuildEvaluator(); }

    [[nodiscard]] int Depth() const override { return 2; }
    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_EASY; }
    [[nodiscard]] int CacheCapacity() const override { return 1000; }
};

}  // namespace quorvane
