#pragma once
// Perft split over several threads: the tree is cut a few plies below the root into subtrees,
// which the threads take one at a time from a shared counter, each on an engine of its own.
// Counts, divisions and outcome tallies are exactly those of one thread (Perft::Divide).
//
// Every thread is started and joined inside Run; nothing outlives the call. The root position is
// copied, so the caller's engine is not touched.

#include "rules/board_state.h"
#include "rules/perft.h"

namespace quorvane {

class ParallelPerft {
  public:
    // threads >= 1; more threads than subtrees are not started. With one thread (or a tree
    // too small to share) the work is done on the calling thread.
    [[nodiscard]] static PerftReport Run(const BoardState& root, int depth, int threads,
                                         bool withOutcomes);
};

}  // namespace quorvane
