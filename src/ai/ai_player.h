#pragma once
// The computer's seat: a depth-limited negamax with alpha-beta pruning and a transposition
// table, scored by its profile's evaluator, choosing uniformly at random among the root moves
// whose score equals the best exactly.
//
// Ownership: owns its profile (and so its evaluator), its table, its random generator and its
// search thread; the engine is shared with the game and must outlive the player.
// The search makes and undoes moves on the engine's live position and leaves it as it found it,
// also when stopped. While a search runs nothing else may use the engine.
// Threads: PlayAsync searches on a thread the player owns and announces the result there.
// Stop() (and the destructor) ask that search to stop, wait for it, and guarantee that it
// announces nothing afterwards. Do not destroy the player from its own OnMoveAvailable handler.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stop_token>
#include <thread>
#include <vector>

#include "ai/player.h"
#include "ai/profile.h"
#include "ai/scored_move.h"
#include "ai/t_table.h"
#include "rules/board_state.h"
#include "rules/engine.h"
#include "rules/move.h"
#include "rules/move_list.h"

namespace quorvane {

class AIPlayer final : public Player {
  public:
    using ScoredMove = quorvane::ScoredMove;

    // The root window: the extremes of int shrunk by 1000, so that both can be negated.
    static constexpr int kLowestScore = -2147482648;
    static constexpr int kHighestScore = 2147482647;

    // No profile: the medium one. No seed: one from the clock. The profile's depth must be at
    // least 1 and its capacity at least 0 (0 disables the table); std::invalid_argument if not.
    AIPlayer(PlayerNum num, PlayerType type, bool isBlack, Engine& engine,
             std::unique_ptr<Profile> profile = nullptr,
             std::optional<std::uint64_t> seed = std::nullopt);
    ~AIPlayer() override;
    AIPlayer(const AIPlayer&) = delete;
    AIPlayer& operator=(const AIPlayer&) = delete;

    // Searches on the calling thread, then announces the move, or the engine's result when
    // this side has no move.
    void Play() override;
    // Plays on the player's own thread and returns at once. Waits first for a previous
    // search of this player to end.
    void PlayAsync() override;
    // Asks the search on the player's thread to stop and waits for it; nothing is announced
    // after the stop. Returns at once when no search thread exists. The stop belongs to that one
    // search: a later Play, PlayAsync or FindBest searches normally.
    void Stop() override;

    // The move the search chooses in the engine's current position for this side, searched on
    // the calling thread after any search on the player's thread has ended (Stop does not reach
    // it). Throws std::invalid_argument("No moves in the
    // list") for an empty list, std::logic_error when the game in the engine is already over.
    [[nodiscard]] Move FindBest(const std::vector<Move>& moves);
    // FindBest with the root score (from this side's point of view); the move is none when the
    // game is over.
    [[nodiscard]] ScoredMove FindBestScored(const std::vector<Move>& moves);

    // position must be the engine's live position, isBlack the side to move in it.
    [[nodiscard]] ScoredMove Negamax(const BoardState& position, int depth, int low, int hi,
                                     bool isBlack);

    // Below the root, captures, the depth's killer and the most advanced pushes are searched
    // first (move_order.h); on by default. The root keeps the generator's order either way, so the
    // moves that tie and the seed's pick among them do not depend on it. Off, the search visits
    // every node in generation order: for comparisons. Set it only while no search runs.
    void SetOrderBelowRoot(bool order) { orderBelowRoot_ = order; }
    [[nodiscard]] bool OrderBelowRoot() const { return orderBelowRoot_; }

    [[nodiscard]] const TTable& lookup() const { return lookup_; }
    [[nodiscard]] const Profile& profile() const { return *profile_; }
    [[nodiscard]] int maxDepth() const { return maxDepth_; }
    // The root moves that reached the best score in the latest search, in generation order;
    // the chosen move is one of them. Empty when that search was stopped or had no move to
    // choose. Read it only while no search runs.
    [[nodiscard]] std::vector<Move> TiedRootMoves() const;
    // Positions visited by the latest FindBest. Read it only while no search runs.
    [[nodiscard]] std::uint64_t Nodes() const { return nodes_; }
    // 1 - (maxDepth - depth) / maxDepth in 32-bit float: 0 at the leaves, 1 at the root.
    [[nodiscard]] float DepthBonus(int depth) const;

  private:
    // Not one of the engine's result codes: the node asks the engine itself.
    static constexpr int kResultUnknown = -1000;

    // Joins the player's search thread unless called from it.
    void WaitForWorker();
    void RunTurn(std::stop_token stop);
    // The search under the stop state in stop_; the move is none when it was stopped.
    [[nodiscard]] ScoredMove Search(const std::vector<Move>& moves);
    [[nodiscard]] ScoredMove SearchRoot();
    // Negamax below the root, returning the score alone.
    [[nodiscard]] int Node(const BoardState& position, int depth, int low, int hi, bool isBlack,
                           int result, std::optional<Move>* bestMove);
    [[nodiscard]] int LeafNode(const BoardState& position, int low, int hi, bool isBlack,
                               int result);
    [[nodiscard]] std::optional<int> Probe(std::uint64_t key, int depth, int& low, int& hi);
    [[nodiscard]] int Leaf(const BoardState& position, int depth, bool isBlack, int result);
    // The list of that remaining depth, with room made for it (and its killer) if needed.
    [[nodiscard]] MoveList& MovesAt(int depth);
    void ForgetKillers();
    [[nodiscard]] bool Stopped() const { return stop_.stop_requested(); }

    Engine& engine_;
    std::unique_ptr<Profile> profile_;
    std::mt19937_64 random_;
    int maxDepth_;
    Evaluator& evaluator_;
    TTable lookup_;
    std::uint64_t nodes_ = 0;
    // The running search's stop state, set afresh by every search.
    std::stop_token stop_;
    bool orderBelowRoot_ = true;
    float leafBonus_;  // DepthBonus(0), asked at every leaf
    // One reused list per remaining depth, so the search does not allocate per node.
    std::vector<MoveList> moveLists_;
    // Per remaining depth, the latest quiet move that cut off there in this search.
    std::vector<std::optional<Move>> killers_;
    std::vector<std::size_t> ties_;
    // Last member: destroyed first, though the destructor has already joined it.
    std::jthread worker_;
};

}  // namespace quorvane
