#include "rules/parallel_perft.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "rules/engine.h"
#include "rules/move_list.h"

namespace quorvane {
namespace {

// A subtree: the moves from the root to its top, all of which leave the game going.
struct Subtree {
    static constexpr int kMaxPath = 4;
    std::size_t rootMove = 0;  // index in the root's move list
    std::array<Move, kMaxPath> path{Move(0, 0, false), Move(0, 0, false), Move(0, 0, false),
                                    Move(0, 0, false)};
    int length = 0;
};

struct SubtreeResult {
    std::uint64_t nodes = 0;
    PerftOutcomes outcomes{};
};

// Enough subtrees per thread that one long subtree does not leave the others idle at the end.
constexpr std::size_t kSubtreesPerThread = 24;

// Collects the subtrees `plies` moves below the current position; the position must not be
// over. A move that ends the game above the cut contributes nothing, as in Perft.
void CollectSubtrees(Engine& engine, int plies, Subtree& prefix, std::vector<Subtree>& out) {
    if (plies == 0) {
        out.push_back(prefix);
        return;
    }
    MoveList moves;
    engine.AppendAllMoves(engine.GetBoardState().BlacksTurn, moves);
    for (const Move& move : moves) {
        if (engine.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER || plies == 1) {
            prefix.path[static_cast<std::size_t>(prefix.length++)] = move;
            CollectSubtrees(engine, plies - 1, prefix, out);
            --prefix.length;
        }
        engine.UndoMove();
    }
}

// Cuts deep enough for every thread to find work, and always at least one ply above the
// leaves so that each subtree still has a perft of its own to run. The subtrees of one root
// move come out next to each other, in generation order.
std::vector<Subtree> Split(const BoardState& root, const MoveList& rootMoves, int depth,
                           int threads) {
    std::vector<Subtree> subtrees;
    const int deepest = std::min(depth - 1, Subtree::kMaxPath);
    for (int plies = 1; plies <= deepest; ++plies) {
        subtrees.clear();
        Engine engine;
        engine.SetBoard(root);
        for (std::size_t i = 0; i < rootMoves.size(); ++i) {
            if (engine.MakeMove(rootMoves[i]) == Engine::RESULT_GAME_NOT_OVER || plies == 1) {
                Subtree prefix;
                prefix.rootMove = i;
                prefix.path[0] = rootMoves[i];
                prefix.length = 1;
                if (plies == 1) {
                    subtrees.push_back(prefix);
                } else {
                    CollectSubtrees(engine, plies - 1, prefix, subtrees);
                }
            }
            engine.UndoMove();
        }
        if (subtrees.size() >= kSubtreesPerThread * static_cast<std::size_t>(threads)) {
            break;
        }
    }
    return subtrees;
}

// The state the workers share. Each result slot is written by one thread only; a root move's
// counter of open subtrees tells the thread that closes the last one to report the root move.
class SharedCount {
  public:
    SharedCount(const BoardState& root, int depth, bool withOutcomes, const MoveList& rootMoves,
                std::vector<Subtree> subtrees, const PerftWatch& watch)
        : root_(root),
          depth_(depth),
          withOutcomes_(withOutcomes),
          rootMoves_(rootMoves),
          subtrees_(std::move(subtrees)),
          watch_(watch),
          results_(subtrees_.size()),
          firstSubtree_(rootMoves.size() + 1, subtrees_.size()),
          open_(std::make_unique<std::atomic<std::size_t>[]>(rootMoves.size())) {
        for (std::size_t i = subtrees_.size(); i-- > 0;) {
            firstSubtree_[subtrees_[i].rootMove] = i;
        }
        for (std::size_t r = rootMoves.size(); r-- > 0;) {
            firstSubtree_[r] = std::min(firstSubtree_[r], firstSubtree_[r + 1]);
        }
        for (std::size_t r = 0; r < rootMoves.size(); ++r) {
            open_[r].store(SubtreesOf(r), std::memory_order_relaxed);
        }
    }

    [[nodiscard]] std::size_t SubtreeCount() const { return subtrees_.size(); }

    // Root moves with nothing below them to count (the game ends there above the cut) are done
    // before any work starts.
    void ReportEmptyRootMoves() {
        for (std::size_t r = 0; r < rootMoves_.size(); ++r) {
            if (SubtreesOf(r) == 0) {
                ReportRootMove(r);
            }
        }
    }

    // Takes subtrees from the shared counter until none is left or a stop is asked for.
    void Work() {
        Engine engine;
        engine.SetBoard(root_);
        Perft perft(engine);
        while (!watch_.stop.stop_requested()) {
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= subtrees_.size()) {
                return;
            }
            const Subtree& subtree = subtrees_[i];
            for (int m = 0; m < subtree.length; ++m) {
                (void)engine.MakeMove(subtree.path[static_cast<std::size_t>(m)]);
            }
            const int below = depth_ - subtree.length;
            SubtreeResult& result = results_[i];
            result.nodes =
                withOutcomes_ ? perft.CountOutcomes(below, result.outcomes) : perft.Count(below);
            for (int m = 0; m < subtree.length; ++m) {
                engine.UndoMove();
            }
            // acq_rel: the thread that closes a root move sees every result written below it.
            if (open_[subtree.rootMove].fetch_sub(1, std::memory_order_acq_rel) == 1) {
                ReportRootMove(subtree.rootMove);
            }
        }
    }

    // After every worker is joined.
    [[nodiscard]] ParallelPerftReport Collect() const {
        ParallelPerftReport report;
        report.divisions.reserve(rootMoves_.size());
        for (std::size_t r = 0; r < rootMoves_.size(); ++r) {
            if (open_[r].load(std::memory_order_relaxed) != 0) {
                report.complete = false;
                continue;
            }
            const SubtreeResult total = TotalOf(r);
            report.divisions.push_back({rootMoves_[r], total.nodes});
            report.nodes += total.nodes;
            for (std::size_t k = 0; k < kPerftOutcomeCount; ++k) {
                report.outcomes[k] += total.outcomes[k];
            }
        }
        return report;
    }

  private:
    [[nodiscard]] std::size_t SubtreesOf(std::size_t r) const {
        return firstSubtree_[r + 1] - firstSubtree_[r];
    }

    [[nodiscard]] SubtreeResult TotalOf(std::size_t r) const {
        SubtreeResult total;
        for (std::size_t i = firstSubtree_[r]; i < firstSubtree_[r + 1]; ++i) {
            total.nodes += results_[i].nodes;
            for (std::size_t k = 0; k < kPerftOutcomeCount; ++k) {
                total.outcomes[k] += results_[i].outcomes[k];
            }
        }
        return total;
    }

    void ReportRootMove(std::size_t r) {
        if (!watch_.onRootMoveDone) {
            return;
        }
        const PerftDivision division{rootMoves_[r], TotalOf(r).nodes};
        const std::lock_guard lock(reportMutex_);
        watch_.onRootMoveDone(++finishedRootMoves_, division);
    }

    const BoardState& root_;
    const int depth_;
    const bool withOutcomes_;
    const MoveList& rootMoves_;
    const std::vector<Subtree> subtrees_;
    const PerftWatch& watch_;
    std::vector<SubtreeResult> results_;
    // The subtrees of root move r are [firstSubtree_[r], firstSubtree_[r + 1]).
    std::vector<std::size_t> firstSubtree_;
    std::unique_ptr<std::atomic<std::size_t>[]> open_;
    std::atomic<std::size_t> next_{0};
    std::mutex reportMutex_;
    std::size_t finishedRootMoves_ = 0;  // guarded by reportMutex_
};

ParallelPerftReport OnCallingThread(Engine& engine, int depth, bool withOutcomes,
                                    const PerftWatch& watch) {
    ParallelPerftReport report;
    static_cast<PerftReport&>(report) = Perft(engine).Divide(depth, withOutcomes);
    if (watch.onRootMoveDone) {
        for (std::size_t i = 0; i < report.divisions.size(); ++i) {
            watch.onRootMoveDone(i + 1, report.divisions[i]);
        }
    }
    return report;
}

}  // namespace

ParallelPerftReport ParallelPerft::Run(const BoardState& root, int depth, int threads,
                                       bool withOutcomes, const PerftWatch& watch) {
    Engine engine;
    engine.SetBoard(root);
    const bool watched = watch.stop.stop_possible() || static_cast<bool>(watch.onRootMoveDone);
    if ((threads <= 1 && !watched) || depth <= 1 ||
        engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return OnCallingThread(engine, depth, withOutcomes, watch);
    }
    MoveList rootMoves;
    engine.AppendAllMoves(root.BlacksTurn, rootMoves);
    SharedCount count(root, depth, withOutcomes, rootMoves,
                      Split(root, rootMoves, depth, std::max(threads, 1)), watch);
    count.ReportEmptyRootMoves();
    const std::size_t workers =
        std::min(static_cast<std::size_t>(std::max(threads, 1)), count.SubtreeCount());
    {
        std::vector<std::jthread> pool;
        pool.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w) {
            pool.emplace_back([&count] { count.Work(); });
        }
    }  // joined here
    return count.Collect();
}

}  // namespace quorvane
