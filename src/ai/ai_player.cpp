#include "ai/ai_player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

#include "ai/move_order.h"
#include "platform/log.h"

namespace quorvane {

namespace {

// Enough for any position: at most eight pawns with four moves each.
constexpr std::size_t kMovesPerPosition = 32;

std::uint64_t ClockSeed() {
    // The counter keeps two players created within one clock tick apart.
    static std::atomic<std::uint64_t> counter{0};
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) ^
           (counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ULL);
}

int CheckedDepth(int depth) {
    if (depth < 1) {
        throw std::invalid_argument("AIPlayer needs a search depth of at least 1, not " +
                                    std::to_string(depth));
    }
    return depth;
}

Difficulty DifficultyOf(const std::unique_ptr<Profile>& profile) {
    return profile ? profile->Difficulty_() : Difficulty::DIFFICULTY_MEDIUM;
}

}  // namespace

AIPlayer::AIPlayer(PlayerNum num, PlayerType type, bool isBlack, Engine& engine,
                   std::unique_ptr<Profile> profile, std::optional<std::uint64_t> seed)
    : Player(num, type, isBlack, DifficultyOf(profile)),
      engine_(engine),
      profile_(profile ? std::move(profile)
                       : Profile::Instance(Difficulty::DIFFICULTY_MEDIUM, engine)),
      random_(seed ? *seed : ClockSeed()),
      maxDepth_(CheckedDepth(profile_->Depth())),
      evaluator_(profile_->GetEvaluator()),
      lookup_(profile_->CacheCapacity(), maxDepth_),
      leafBonus_(DepthBonus(0)),
      moveLists_(static_cast<std::size_t>(maxDepth_) + 1),
      killers_(static_cast<std::size_t>(maxDepth_) + 1) {
    ties_.reserve(kMovesPerPosition);
}

AIPlayer::~AIPlayer() {
    Stop();
}

void AIPlayer::Play() {
    RunTurn(std::stop_token{});
}

void AIPlayer::PlayAsync() {
    WaitForWorker();
    worker_ = std::jthread([this](std::stop_token stop) {
        try {
            RunTurn(std::move(stop));
        } catch (...) {
            // Nothing on this thread could handle it; ending the process would lose the game.
            log::ErrorFromCurrentException("Computer player search");
        }
    });
}

void AIPlayer::Stop() {
    if (!worker_.joinable()) {
        return;
    }
    worker_.request_stop();
    WaitForWorker();
}

void AIPlayer::WaitForWorker() {
    // From the search thread itself (a handler) there is nothing to wait for.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

void AIPlayer::RunTurn(std::stop_token stop) {
    stop_ = std::move(stop);
    const std::vector<Move> moves = engine_.GetAllMoves(IsBlack);
    const ScoredMove best = moves.empty() ? ScoredMove{} : Search(moves);
    if (Stopped()) {
        return;
    }
    if (best.move) {
        NotifyMoveAvailable(*best.move);
    } else {
        NotifyResult(engine_.GameOver());
    }
}

Move AIPlayer::FindBest(const std::vector<Move>& moves) {
    const ScoredMove best = FindBestScored(moves);
    if (!best.move) {
        throw std::logic_error("The game is over");
    }
    return *best.move;
}

AIPlayer::ScoredMove AIPlayer::FindBestScored(const std::vector<Move>& moves) {
    WaitForWorker();
    // A token without a source: nothing can stop this search, whatever stopped an earlier one.
    stop_ = std::stop_token{};
    return Search(moves);
}

AIPlayer::ScoredMove AIPlayer::Search(const std::vector<Move>& moves) {
    if (moves.empty()) {
        throw std::invalid_argument("No moves in the list");
    }
    nodes_ = 0;
    return SearchRoot();
}

float AIPlayer::DepthBonus(int depth) const {
    return 1.0F - static_cast<float>(maxDepth_ - depth) / static_cast<float>(maxDepth_);
}

// The root differs from Negamax in two ways: it never answers from the table (which has no
// move to give), and after the first move it searches with a window one point below the best,
// so that an equal score comes back exact and a worse one fails low. Only true ties are drawn
// from.
AIPlayer::ScoredMove AIPlayer::SearchRoot() {
    const BoardState& root = engine_.GetBoardState();
    ++nodes_;
    ties_.clear();
    ForgetKillers();
    const int rootResult = engine_.GameOver();
    if (rootResult != Engine::RESULT_GAME_NOT_OVER) {
        return {std::nullopt, Leaf(root, maxDepth_, IsBlack, rootResult)};
    }
    MoveList& moves = MovesAt(maxDepth_);
    moves.clear();
    engine_.AppendAllMoves(IsBlack, moves);
    if (moves.empty()) {
        return {std::nullopt, Leaf(root, maxDepth_, IsBlack, rootResult)};
    }
    int best = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int low = i == 0 ? kLowestScore : best - 1;
        const int result = engine_.MakeMove(moves[i]);
        const int childScore = Node(engine_.GetBoardState(), maxDepth_ - 1, -kHighestScore, -low,
                                    !IsBlack, result, nullptr);
        engine_.UndoMove();
        if (Stopped()) {
            ties_.clear();
            return {};
        }
        const int score = -childScore;
        if (score > best) {
            best = score;
            ties_.clear();
        }
        if (score == best) {
            ties_.push_back(i);
        }
    }
    std::uniform_int_distribution<std::size_t> pick(0, ties_.size() - 1);
    const Move chosen = moves[ties_[pick(random_)]];
    lookup_.Store(root, TTable::Entry{maxDepth_, TTable::ValueType::EXACT, best});
    return {chosen, best};
}

// A stored result at least as deep as needed either settles the node (its value is returned)
// or narrows the window.
inline std::optional<int> AIPlayer::Probe(std::uint64_t key, int depth, int& low, int& hi) {
    const std::optional<TTable::Entry> entry = lookup_.Get(key);
    if (!entry || entry->depth < depth) {
        return std::nullopt;
    }
    switch (entry->valueType) {
        case TTable::ValueType::EXACT:
            return entry->value;
        case TTable::ValueType::LOWERBOUND:
            low = std::max(low, entry->value);
            break;
        case TTable::ValueType::UPPERBOUND:
            hi = std::min(hi, entry->value);
            break;
    }
    return low >= hi ? std::optional<int>(entry->value) : std::nullopt;
}

AIPlayer::ScoredMove AIPlayer::Negamax(const BoardState& position, int depth, int low, int hi,
                                       bool isBlack) {
    std::optional<Move> bestMove;
    ForgetKillers();
    if (depth > 0) {
        (void)MovesAt(depth);  // room for this depth's list and killer before recursing
    }
    const int score = Node(position, depth, low, hi, isBlack, kResultUnknown, &bestMove);
    if (Stopped()) {
        return {};
    }
    return {bestMove, score};
}

// result: the engine's GameOver() for the position, from the MakeMove that led here, or
// kResultUnknown to ask the engine when it is needed. bestMove, when given, receives the move
// that reached the score (none at a leaf or a table hit). After a stop the score means nothing.
int AIPlayer::Node(const BoardState& position, int depth, int low, int hi, bool isBlack, int result,
                   std::optional<Move>* bestMove) {
    if (depth == 0) {
        return LeafNode(position, low, hi, isBlack, result);
    }
    ++nodes_;
    if (Stopped()) {
        return 0;
    }
    const int lowAtEntry = low;
    const std::uint64_t key = TTable::KeyOf(position);
    if (const std::optional<int> known = Probe(key, depth, low, hi)) {
        return *known;
    }
    if (result == kResultUnknown) {
        result = engine_.GameOver();
    }
    if (result != Engine::RESULT_GAME_NOT_OVER) {
        return Leaf(position, depth, isBlack, result);
    }
    MoveList& moves = MovesAt(depth);
    moves.clear();
    engine_.AppendAllMoves(isBlack, moves);
    if (moves.empty()) {
        return Leaf(position, depth, isBlack, result);
    }
    // The first of equal moves stands: below the root only the score matters.
    int best = std::numeric_limits<int>::min();
    std::size_t bestIndex = SearchOrder::kDone;
    std::optional<Move>& killer = killers_[static_cast<std::size_t>(depth)];
    SearchOrder order(moves.view(), orderBelowRoot_, killer);
    for (std::size_t i = order.Next(); i != SearchOrder::kDone; i = order.Next()) {
        const int childResult = engine_.MakeMove(moves[i]);
        const BoardState& child = engine_.GetBoardState();
        // Most nodes are leaves: they skip the interior node's set-up.
        const int score = depth == 1
                              ? -LeafNode(child, -hi, -low, !isBlack, childResult)
                              : -Node(child, depth - 1, -hi, -low, !isBlack, childResult, nullptr);
        engine_.UndoMove();
        if (Stopped()) {
            return 0;  // a cut-short result is neither used nor stored
        }
        if (score > best) {
            best = score;
            bestIndex = i;
        }
        low = std::max(low, best);
        if (low >= hi) {
            if (orderBelowRoot_ && moves[i].Type == MoveType::QUIET) {
                killer = moves[i];
            }
            break;
        }
    }
    TTable::ValueType type = TTable::ValueType::EXACT;
    if (best <= lowAtEntry) {
        type = TTable::ValueType::UPPERBOUND;
    } else if (best >= hi) {
        type = TTable::ValueType::LOWERBOUND;
    }
    lookup_.Store(key, TTable::Entry{depth, type, best});
    if (bestMove != nullptr && bestIndex != SearchOrder::kDone) {
        *bestMove = moves[bestIndex];
    }
    return best;
}

// Node at depth 0: the table's answer or the evaluator's; a leaf stores nothing.
int AIPlayer::LeafNode(const BoardState& position, int low, int hi, bool isBlack, int result) {
    ++nodes_;
    if (Stopped()) {
        return 0;
    }
    if (const std::optional<int> known = Probe(TTable::KeyOf(position), 0, low, hi)) {
        return *known;
    }
    if (result == kResultUnknown) {
        result = engine_.GameOver();
    }
    const int score = evaluator_.ScoreWithResult(position, leafBonus_, result);
    return isBlack ? -score : score;
}

int AIPlayer::Leaf(const BoardState& position, int depth, bool isBlack, int result) {
    const int score = evaluator_.ScoreWithResult(position, DepthBonus(depth), result);
    return isBlack ? -score : score;
}

std::vector<Move> AIPlayer::TiedRootMoves() const {
    std::vector<Move> tied;
    const MoveList& rootMoves = moveLists_[static_cast<std::size_t>(maxDepth_)];
    for (const std::size_t i : ties_) {
        tied.push_back(rootMoves[i]);
    }
    return tied;
}

MoveList& AIPlayer::MovesAt(int depth) {
    const auto index = static_cast<std::size_t>(depth);
    if (index >= moveLists_.size()) {
        // Only a caller asking for more than the profile's depth gets here, before recursing,
        // while no list is in use.
        moveLists_.resize(index + 1);
        killers_.resize(index + 1);
    }
    return moveLists_[index];
}

// Each search starts without killers, so that its result depends on the position, the table
// and the seed alone, not on what was searched before.
void AIPlayer::ForgetKillers() {
    std::fill(killers_.begin(), killers_.end(), std::nullopt);
}

}  // namespace quorvane
