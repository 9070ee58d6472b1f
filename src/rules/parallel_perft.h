#pragma once
// Perft split over several threads: the tree is cut a few plies below the root into subtrees,
// which the threads take one at a time from a shared counter, each on an engine of its own.
// Counts, divisions and outcome tallies are exactly those of one thread (Perft::Divide).
//
// Every thread is started and joined inside Run; nothing outlives the call. The root position is
// copied, so the caller's engine is not touched.

#include <cstddef>
#include <functional>
#include <stop_token>

#include "rules/board_state.h"
#include "rules/perft.h"

namespace quorvane {

// What a long count may be asked besides its result.
struct PerftWatch {
    // Once requested, no further subtree is begun; the ones under way finish (each is small).
    std::stop_token stop;
    // Called once for each root move as soon as everything below it is counted, with how many
    // root moves are finished so far. From a worker thread, never two calls at once.
    std::function<void(std::size_t finished, const PerftDivision& division)> onRootMoveDone;
};

struct ParallelPerftReport : PerftReport {
    // False when a stop cut the count short: divisions, nodes and outcomes then hold only the
    // root moves whose whole subtree was counted, still in generation order.
    bool complete = true;
};

class ParallelPerft {
  public:
    // threads >= 1; more threads than subtrees are not started. With one thread (or a tree
    // too small to share) and nothing to watch, the work is done on the calling thread.
    [[nodiscard]] static ParallelPerftReport Run(const BoardState& root, int depth, int threads,
                                                 bool withOutcomes, const PerftWatch& watch = {});
};

}  // namespace quorvane
