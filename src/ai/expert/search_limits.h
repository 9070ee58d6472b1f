#pragma once
// What an expert search may spend, and what it reports. Without any limit the search runs
// until stopped (or to the deepest depth it supports).

#include <cstdint>
#include <optional>
#include <vector>

#include "ai/expert/expert_move.h"
#include "ai/expert/expert_position.h"

namespace quorvane {

struct SearchLimits {
    std::optional<int> depth = {};              // iterations, 1..kMaxDepth
    std::optional<std::uint64_t> nodes = {};    // positions visited, at least 1
    std::optional<std::int64_t> movetime = {};  // milliseconds, at least 1
};

// One finished iteration.
struct SearchIteration {
    int depth = 0;
    int selectiveDepth = 0;
    int score = 0;  // from the side to move; see expert_score.h
    std::uint64_t nodes = 0;
    double milliseconds = 0;
    std::vector<ExpertMove> pv;
};

struct SearchResult {
    // None only when the game in the root position is already over.
    ExpertMove best;
    int score = 0;
    int depth = 0;  // of the last finished iteration
    std::uint64_t nodes = 0;
    double milliseconds = 0;
    std::vector<ExpertMove> pv;
    ExpertOutcome outcome = ExpertOutcome::NOT_OVER;  // of the root position
};

}  // namespace quorvane
