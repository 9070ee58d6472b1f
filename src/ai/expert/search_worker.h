#pragma once
// One thread's share of an expert search: iterative deepening of a principal-variation search
// with aspiration windows, late-move reductions, extensions for pawns reaching the 6th and 7th
// ranks, and a capture search at the horizon. Moves are ordered by the table move, captures
// and pushes toward the last rank, two killer moves per ply and a history table.
//
// All per-node state lives in fixed arrays of this object: the search allocates nothing per
// node. The table and the stop flag are shared with the other workers of the same search.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "ai/expert/expert_move.h"
#include "ai/expert/expert_position.h"
#include "ai/expert/expert_score.h"
#include "ai/expert/expert_table.h"
#include "ai/expert/search_limits.h"

namespace quorvane {

// What the workers of one search share.
struct SearchShared {
    ExpertTable* table = nullptr;
    std::atomic<bool> stop{false};
    SearchLimits limits;
    std::chrono::steady_clock::time_point start;
    std::uint64_t seedMix = 0;  // 0: no jitter
    // The helpers' published node counts, summed by the main worker.
    std::atomic<std::uint64_t> helperNodes{0};
};

class SearchWorker {
  public:
    static constexpr int kMaxDepth = 100;
    using IterationSink = std::function<void(const SearchIteration&)>;

    explicit SearchWorker(SearchShared& shared) : shared_(shared) {}

    // Forget killers and history (a new game).
    void Clear();

    // The main worker: runs until a limit or a stop, reports each finished iteration.
    [[nodiscard]] SearchResult RunMain(const ExpertPosition& root, const IterationSink& sink);
    // A helper: deepens on its own, filling the shared table, until the stop flag is set.
    void RunHelper(const ExpertPosition& root, int helperIndex);

  private:
    struct RootMove {
        ExpertMove move;
        int score = -expert_score::kInfinity;
        int previousScore = -expert_score::kInfinity;
    };

    [[nodiscard]] int SearchRoot(int depth, int alpha, int beta);
    [[nodiscard]] int Search(const ExpertPosition& pos, int alpha, int beta, int depth, int ply,
                             bool pvNode);
    [[nodiscard]] int Quiesce(const ExpertPosition& pos, int alpha, int beta, int ply);
    // A score settled without searching: the game is over, or the rules decide it at once.
    [[nodiscard]] bool Settled(const ExpertPosition& pos, int ply, int& score) const;
    [[nodiscard]] int StaticScore(const ExpertPosition& pos) const;
    void OrderMoves(const ExpertPosition& pos, ExpertMoveList& list, ExpertMove tableMove, int ply,
                    std::array<int, kMaxExpertMoves>& keys) const;
    static void PickNext(ExpertMoveList& list, std::array<int, kMaxExpertMoves>& keys, int from);
    void RewardQuiet(const ExpertPosition& pos, ExpertMove move, int depth, int ply,
                     const ExpertMoveList& tried, int triedCount);
    void UpdatePv(int ply, ExpertMove move);
    void CountNode();
    // Whether a stop was asked for that this part of the search must heed.
    [[nodiscard]] bool Stopped() const;
    // Stopped, or a budget spent (which then stops the other workers too).
    [[nodiscard]] bool ShouldStop();
    [[nodiscard]] int Deepen(int depth, int previous);
    [[nodiscard]] SearchIteration Iteration(int depth, int score) const;
    [[nodiscard]] std::uint64_t TotalNodes() const;
    [[nodiscard]] double ElapsedMs() const;

    SearchShared& shared_;
    bool isMain_ = true;
    ExpertPosition root_;
    std::array<RootMove, kMaxExpertMoves> rootMoves_{};
    int rootMoveCount_ = 0;
    ExpertMove iterationBest_;
    int iterationBestScore_ = 0;
    std::uint64_t nodes_ = 0;
    int selectiveDepth_ = 0;
    int rootDepth_ = 0;

    std::array<std::array<ExpertMove, 2>, expert_score::kMaxPly + 1> killers_{};
    // [side][from][to], aged at every search.
    std::array<std::array<std::array<int, 64>, 64>, 2> history_{};
    std::array<std::array<ExpertMove, expert_score::kMaxPly + 1>, expert_score::kMaxPly + 1> pv_{};
    std::array<int, expert_score::kMaxPly + 1> pvLength_{};
    std::array<ExpertMoveList, expert_score::kMaxPly + 1> lists_{};
};

}  // namespace quorvane
