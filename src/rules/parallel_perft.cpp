#include "rules/parallel_perft.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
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
// leaves so that each subtree still has a perft of its own to run.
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

// Runs the subtrees handed out by `next` until none is left. Each result slot is written by one
// thread only; the tally is kept locally and handed over once, so the threads share no line
// they write often.
void Work(const BoardState& root, int depth, bool withOutcomes,
          const std::vector<Subtree>& subtrees, std::atomic<std::size_t>& next,
          std::vector<std::uint64_t>& results, PerftOutcomes& tally) {
    PerftOutcomes outcomes{};
    Engine engine;
    engine.SetBoard(root);
    Perft perft(engine);
    for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < subtrees.size();
         i = next.fetch_add(1, std::memory_order_relaxed)) {
        const Subtree& subtree = subtrees[i];
        for (int m = 0; m < subtree.length; ++m) {
            (void)engine.MakeMove(subtree.path[static_cast<std::size_t>(m)]);
        }
        const int below = depth - subtree.length;
        results[i] = withOutcomes ? perft.CountOutcomes(below, outcomes) : perft.Count(below);
        for (int m = 0; m < subtree.length; ++m) {
            engine.UndoMove();
        }
    }
    tally = outcomes;
}

}  // namespace

PerftReport ParallelPerft::Run(const BoardState& root, int depth, int threads, bool withOutcomes) {
    Engine engine;
    engine.SetBoard(root);
    if (threads <= 1 || depth <= 1 || engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return Perft(engine).Divide(depth, withOutcomes);
    }
    MoveList rootMoves;
    engine.AppendAllMoves(root.BlacksTurn, rootMoves);
    const std::vector<Subtree> subtrees = Split(root, rootMoves, depth, threads);

    std::vector<std::uint64_t> results(subtrees.size());
    const std::size_t workers = std::min(static_cast<std::size_t>(threads), subtrees.size());
    std::vector<PerftOutcomes> tallies(workers);
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> pool;
        pool.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w) {
            pool.emplace_back(
                [&, w] { Work(root, depth, withOutcomes, subtrees, next, results, tallies[w]); });
        }
    }  // joined here

    PerftReport report;
    report.divisions.reserve(rootMoves.size());
    for (const Move& move : rootMoves) {
        report.divisions.push_back({move, 0});
    }
    for (std::size_t i = 0; i < subtrees.size(); ++i) {
        report.divisions[subtrees[i].rootMove].nodes += results[i];
    }
    for (const PerftDivision& division : report.divisions) {
        report.nodes += division.nodes;
    }
    for (const PerftOutcomes& tally : tallies) {
        for (std::size_t k = 0; k < kPerftOutcomeCount; ++k) {
            report.outcomes[k] += tally[k];
        }
    }
    return report;
}

}  // namespace quorvane
