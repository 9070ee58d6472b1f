#pragma once
// A profile of any depth and table size, for analysis, benchmarks and tests. A capacity of 0
// gives a search without a table.

#include "ai/profile.h"

namespace quorvane {

class ProfileCustom final : public Profile {
  public:
    ProfileCustom(Engine& engine, int depth, int cacheCapacity,
                  Difficulty difficulty = Difficulty::DIFFICULTY_HARD)
        : Profile(engine), depth_(depth), cacheCapacity_(cacheCapacity), difficulty_(difficulty) {
        BuildEvaluator();
    }

    [[nodiscard]] int Depth() const override { return depth_; }
    [[nodiscard]] Difficulty Difficulty_() const override { return difficulty_; }
    [[nodiscard]] int CacheCapacity() const override { return cacheCapacity_; }

  private:
    int depth_;
    int cacheCapacity_;
    Difficulty difficulty_;
};

}  // namespace quorvane
