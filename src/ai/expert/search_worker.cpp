/*
 * Deepens from the root one iteration at a time: RunMain or RunHelper calls Deepen, which picks a
 * score window for SearchRoot, which passes each child to Search, and Search drops into Quiesce
 * once its depth is spent. Scores are seen from the side to move, so a child's score is negated
 * and its window is swapped and negated. Per-ply arrays need no copying because a node writes its
 * own row and its children write deeper ones. A stopped node returns a meaningless 0, so callers
 * test for a stop before they use a child's score. Workers cooperate through the shared table,
 * stop flag and helper node count.
 */
#include "ai/expert/search_worker.h"

#include <algorithm>

#include "ai/expert/expert_evaluator.h"
#include "ai/expert/race_analysis.h"
#include "ai/split_mix.h"
#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

namespace S = expert_score;
using U = BitBoardUtils;

// Limit that AddToHistory keeps entries within, on both sides of zero. It must stay below 1 << 18,
// the lower killer key in OrderMoves, or a quiet move with a good history would overtake the
// killers.
constexpr int kHistoryMax = 16384;
// Half the width of the first window in Deepen: a previous score of 35 gives 15 to 55.
constexpr int kAspirationWindow = 20;
constexpr int kFutilityDepth = 3;
constexpr int kFutilityMargin = 90;

// Square 0 lies on rank 8, so row square / 8 counts down from White's last rank. Square 12 is in
// row 1: rank 7 for White, rank 2 for Black.
int RelativeRank(int square, bool isBlack) {
    return isBlack ? square / 8 + 1 : 8 - square / 8;
}

bool NearsLastRank(ExpertMove move, bool isBlack) {
    return RelativeRank(move.To(), isBlack) >= 6;
}

// Proven scores are stored as distances from the node, so that they stay right wherever the
// position is met again.
int ToTable(int score, int ply) {
    // A win 9 plies from the root, met at ply 4, is stored as a win 5 plies from the node. Read
    // back at ply 6 by FromTable, it becomes a win 11 plies from the root. Scores between the two
    // thresholds pass through unchanged.
    if (score >= S::kWinThreshold) {
        return score + ply;
    }
    return score <= -S::kWinThreshold ? score - ply : score;
}
int FromTable(int score, int ply) {
    if (score >= S::kWinThreshold) {
        return score - ply;
    }
    return score <= -S::kWinThreshold ? score + ply : score;
}

void AddToHistory(int& entry, int bonus) {
    // The subtracted part grows with the entry, so values level off instead of overflowing. With a
    // bonus of 400, an entry of 8192 gains 400 - 200 and becomes 8392; with -400 it loses 400 +
    // 200 and becomes 7592.
    entry += bonus - entry * std::abs(bonus) / kHistoryMax;
}

}  // namespace

void SearchWorker::Clear() {
    // The shared table is left alone, and RunMain does not call this, so killers and history carry
    // over from one search to the next until the owner clears them.
    killers_ = {};
    history_ = {};
}

double SearchWorker::ElapsedMs() const {
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - shared_.start;
    return elapsed.count();
}

std::uint64_t SearchWorker::TotalNodes() const {
    // Meant for the main worker: a helper's own nodes are partly in helperNodes already and would
    // be counted twice.
    return nodes_ + shared_.helperNodes.load(std::memory_order_relaxed);
}

void SearchWorker::CountNode() {
    ++nodes_;
    // Helpers publish in batches of 1024 to keep traffic on the shared counter low. RunHelper adds
    // the remainder at the end: 2500 nodes are published as 1024 + 1024 + 452.
    if (!isMain_ && (nodes_ & 1023) == 0) {
        shared_.helperNodes.fetch_add(1024, std::memory_order_relaxed);
    }
}

bool SearchWorker::Stopped() const {
    // The main search's first iteration always finishes, so that there is a move to play and
    // a score that every root move was searched for.
    if (isMain_ && rootDepth_ <= 1) {
        return false;
    }
    // Relaxed order is enough, because the flag carries no other data; a worker that sees it late
    // merely searches a few more nodes.
    return shared_.stop.load(std::memory_order_relaxed);
}

bool SearchWorker::ShouldStop() {
    if (Stopped()) {
        return true;
    }
    // Only the main worker spends the budget, and not before its first iteration is done.
    if (!isMain_ || rootDepth_ <= 1) {
        return false;
    }
    const SearchLimits& limits = shared_.limits;
    // Includes the nodes helpers have published so far, so the budget covers all workers together.
    const bool outOfNodes = limits.nodes && TotalNodes() >= *limits.nodes;
    // The clock is read only when the main worker's own count is a multiple of 128, since reading
    // it at every node would be costly.
    const bool outOfTime = limits.movetime && (nodes_ & 127) == 0 &&
                           ElapsedMs() >= static_cast<double>(*limits.movetime);
    if (outOfNodes || outOfTime) {
        shared_.stop.store(true, std::memory_order_relaxed);
        return true;
    }
    return false;
}

int SearchWorker::StaticScore(const ExpertPosition& pos) const {
    int score = ExpertEvaluator::Evaluate(pos);
    if (shared_.seedMix != 0) {
        // A small, reproducible wobble that makes differently seeded searches differ.
        std::uint64_t state = pos.Key() ^ shared_.seedMix;
        // The remainder 0..6 minus 3 gives -3..3. It depends only on the position key and the
        // seed, so a position keeps the same score wherever this search meets it.
        score += static_cast<int>(SplitMix64(state) % 7) - 3;
    }
    return score;
}

bool SearchWorker::Settled(const ExpertPosition& pos, int ply, int& score) const {
    const bool black = pos.BlackToMove();
    // The finished game comes first, as the checks below assume that play goes on. The output
    // score is written only when the result is true.
    switch (pos.Outcome()) {
        case ExpertOutcome::NOT_OVER:
            break;
        case ExpertOutcome::DRAWN:
            score = 0;
            return true;
        case ExpertOutcome::WHITE_WINS:
            score = black ? S::LossIn(ply) : S::WinIn(ply);
            return true;
        case ExpertOutcome::BLACK_WINS:
            score = black ? S::WinIn(ply) : S::LossIn(ply);
            return true;
    }
    // A pawn on its 7th rank reaches the last rank next move: the square ahead is always empty
    // and no enemy pawn can ever capture it there.
    if ((pos.Own() & (black ? U::SecondRank : U::SeventhRank)) != 0) {
        score = S::WinIn(ply + 1);
        return true;
    }
    // The side to move has no pawn that wins at once, and none can stand behind the enemy pawn to
    // capture it, so the enemy pawn arrives after one move by each side.
    if ((pos.Other() & (black ? U::SeventhRank : U::SecondRank)) != 0) {
        score = S::LossIn(ply + 2);
        return true;
    }
    if (RaceAnalysis::IsDeadDraw(pos)) {
        score = 0;
        return true;
    }
    if (const std::optional<RaceVerdict> race = RaceAnalysis::ProvenRace(pos)) {
        // The race counts plies from this position, so the node's ply is added. A runner of the
        // side to move that needs 3 moves gives 5 plies; at ply 4 that is a win at ply 9.
        score = race->sideToMoveWins ? S::WinIn(ply + race->plies) : S::LossIn(ply + race->plies);
        return true;
    }
    return false;
}

void SearchWorker::OrderMoves(const ExpertPosition& pos, ExpertMoveList& list, ExpertMove tableMove,
                              int ply, std::array<int, kMaxExpertMoves>& keys) const {
    const bool black = pos.BlackToMove();
    const auto side = static_cast<std::size_t>(black ? 1 : 0);
    const auto& killers = killers_[static_cast<std::size_t>(ply)];
    // The key bands must not overlap: table move, captures, pushes to rank 6 or beyond, first
    // killer, second killer, then history. Within captures the rank reached decides, adding at
    // most 128 to 1 << 20.
    for (int i = 0; i < list.size; ++i) {
        const ExpertMove move = list.moves[static_cast<std::size_t>(i)];
        const int rank = RelativeRank(move.To(), black);
        int key = 0;
        if (move == tableMove) {
            key = 1 << 30;
        } else if (move.IsCapture()) {
            key = (1 << 20) + rank * 16;
        } else if (rank >= 6) {
            key = (1 << 19) + rank;
        } else if (move == killers[0]) {
            key = (1 << 18) + 1;
        } else if (move == killers[1]) {
            key = 1 << 18;
        } else {
            key = history_[side][static_cast<std::size_t>(move.From())]
                          [static_cast<std::size_t>(move.To())];
        }
        keys[static_cast<std::size_t>(i)] = key;
    }
}

// Brings the best remaining move to `from`: most nodes cut off after a move or two, so a full
// sort would be wasted.
void SearchWorker::PickNext(ExpertMoveList& list, std::array<int, kMaxExpertMoves>& keys,
                            int from) {
    int best = from;
    for (int i = from + 1; i < list.size; ++i) {
        // Strictly greater, so among equal keys the one standing first is taken.
        if (keys[static_cast<std::size_t>(i)] > keys[static_cast<std::size_t>(best)]) {
            best = i;
        }
    }
    // Moves and keys are parallel arrays and must be swapped together. Afterwards the slots up to
    // `from` hold the moves already picked, which RewardQuiet relies on.
    std::swap(list.moves[static_cast<std::size_t>(from)],
              list.moves[static_cast<std::size_t>(best)]);
    std::swap(keys[static_cast<std::size_t>(from)], keys[static_cast<std::size_t>(best)]);
}

void SearchWorker::RewardQuiet(const ExpertPosition& pos, ExpertMove move, int depth, int ply,
                               const ExpertMoveList& tried, int triedCount) {
    auto& killers = killers_[static_cast<std::size_t>(ply)];
    // The test keeps the two killers different; without it a repeated cutoff would fill both slots
    // with one move.
    if (killers[0] != move) {
        killers[1] = killers[0];
        killers[0] = move;
    }
    auto& history = history_[static_cast<std::size_t>(pos.BlackToMove() ? 1 : 0)];
    // Deeper cutoffs count for more, up to the cap reached at depth 20. The cap also keeps the
    // product in AddToHistory far inside the range of int.
    const int bonus = std::min(depth * depth, 400);
    AddToHistory(
        history[static_cast<std::size_t>(move.From())][static_cast<std::size_t>(move.To())], bonus);
    // The first triedCount moves were searched before the cutoff and failed to cause it, so the
    // quiet ones among them lose what the winner gains.
    for (int i = 0; i < triedCount; ++i) {
        const ExpertMove other = tried.moves[static_cast<std::size_t>(i)];
        if (!other.IsCapture() && other != move) {
            AddToHistory(history[static_cast<std::size_t>(other.From())]
                                [static_cast<std::size_t>(other.To())],
                         -bonus);
        }
    }
}

void SearchWorker::UpdatePv(int ply, ExpertMove move) {
    const auto p = static_cast<std::size_t>(ply);
    pv_[p][p] = move;
    // Lengths are absolute end indexes, not counts. At ply 2 with a child length of 5, entries 3
    // and 4 are copied behind this move and the length becomes 5.
    const int childLength = pvLength_[p + 1];
    for (int i = ply + 1; i < childLength; ++i) {
        pv_[p][static_cast<std::size_t>(i)] = pv_[p + 1][static_cast<std::size_t>(i)];
    }
    pvLength_[p] = std::max(childLength, ply + 1);
}

int SearchWorker::Quiesce(const ExpertPosition& pos, int alpha, int beta, int ply) {
    const auto p = static_cast<std::size_t>(ply);
    // Marks the line as empty before any early return, so that the parent's UpdatePv cannot copy a
    // stale continuation left by a sibling.
    pvLength_[p] = ply;
    if (ShouldStop()) {
        return 0;
    }
    CountNode();
    selectiveDepth_ = std::max(selectiveDepth_, ply);
    int settled = 0;
    if (Settled(pos, ply, settled)) {
        return settled;
    }
    const int standPat = StaticScore(pos);
    // The static score stands for declining every capture, so reaching beta with it ends the node.
    // The ply test keeps the rows for this ply and the next inside the fixed arrays.
    if (standPat >= beta || ply >= S::kMaxPly - 2) {
        return standPat;
    }
    alpha = std::max(alpha, standPat);
    // Captures and pushes onto the 7th rank (which win unless answered at once).
    ExpertMoveList& list = lists_[p];
    pos.GenerateMoves(list);
    const bool black = pos.BlackToMove();
    std::array<int, kMaxExpertMoves> keys{};
    int count = 0;
    // Filters the list in place: count never passes i, so no unread move is overwritten. Plain
    // pushes to rank 8 need no case, since Settled has already scored a pawn on the 7th rank.
    for (int i = 0; i < list.size; ++i) {
        const ExpertMove move = list.moves[static_cast<std::size_t>(i)];
        const int rank = RelativeRank(move.To(), black);
        if (move.IsCapture() || rank == 7) {
            list.moves[static_cast<std::size_t>(count)] = move;
            // Rank weighs more than capturing: a capture on rank 6 gets 13, a push to rank 7 gets
            // 14 and a capture there 15.
            keys[static_cast<std::size_t>(count)] = rank * 2 + (move.IsCapture() ? 1 : 0);
            ++count;
        }
    }
    list.size = count;
    int best = standPat;
    for (int i = 0; i < list.size; ++i) {
        PickNext(list, keys, i);
        const int score =
            -Quiesce(pos.After(list.moves[static_cast<std::size_t>(i)]), -beta, -alpha, ply + 1);
        if (Stopped()) {
            return 0;
        }
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) {
                    break;
                }
            }
        }
    }
    return best;
}

int SearchWorker::Search(const ExpertPosition& pos, int alpha, int beta, int depth, int ply,
                         bool pvNode) {
    const auto p = static_cast<std::size_t>(ply);
    pvLength_[p] = ply;
    if (depth <= 0) {
        return Quiesce(pos, alpha, beta, ply);
    }
    if (ShouldStop()) {
        return 0;
    }
    CountNode();
    selectiveDepth_ = std::max(selectiveDepth_, ply);
    int settled = 0;
    if (Settled(pos, ply, settled)) {
        return settled;
    }
    if (ply >= S::kMaxPly - 2) {
        return StaticScore(pos);
    }
    // No line from here can end sooner than the next ply or win faster than a win next move.
    alpha = std::max(alpha, S::LossIn(ply + 2));
    beta = std::min(beta, S::WinIn(ply + 1));
    if (alpha >= beta) {
        return alpha;
    }

    ExpertTable& table = *shared_.table;
    ExpertMove tableMove;
    if (const std::optional<ExpertTableEntry> entry = table.Probe(pos.Key())) {
        // The move is used for ordering even when the entry is too shallow for its score to count.
        tableMove = entry->move;
        const int score = FromTable(entry->score, ply);
        // Nodes on the principal variation are searched anyway, because returning here would cut
        // their line short. Elsewhere a bound helps only if it falls outside the window: a lower
        // bound at or above beta, an upper bound at or below alpha.
        if (!pvNode && entry->depth >= depth &&
            (entry->bound == ExpertBound::EXACT ||
             (entry->bound == ExpertBound::LOWER && score >= beta) ||
             (entry->bound == ExpertBound::UPPER && score <= alpha))) {
            return score;
        }
    }

    // Far above beta near the horizon: the opponent will not get back what is missing.
    if (!pvNode && depth <= kFutilityDepth) {
        const int standing = StaticScore(pos);
        // The margin grows with depth: at depth 2 and beta 50, the static score must be at least
        // 230.
        if (standing - kFutilityMargin * depth >= beta) {
            return standing;
        }
    }

    ExpertMoveList& list = lists_[p];
    pos.GenerateMoves(list);
    std::array<int, kMaxExpertMoves> keys{};
    OrderMoves(pos, list, tableMove, ply, keys);
    const bool black = pos.BlackToMove();
    // Taken after the window was narrowed; the bound stored at the end is judged against this
    // value, since alpha itself rises in the loop.
    const int alphaAtEntry = alpha;
    int best = -S::kInfinity;
    ExpertMove bestMove;
    for (int i = 0; i < list.size; ++i) {
        PickNext(list, keys, i);
        const ExpertMove move = list.moves[static_cast<std::size_t>(i)];
        const ExpertPosition child = pos.After(move);
        // An extended move keeps the full depth, so the ply limit of twice the iteration's depth
        // is what stops extensions from stretching a line without end.
        const int extension = ply < 2 * rootDepth_ && NearsLastRank(move, black) ? 1 : 0;
        const int newDepth = depth - 1 + extension;
        int score = 0;
        if (i == 0) {
            score = -Search(child, -beta, -alpha, newDepth, ply + 1, pvNode);
        } else {
            const auto& killers = killers_[p];
            int reduction = 0;
            if (depth >= 3 && i >= 3 && !move.IsCapture() && extension == 0 && move != killers[0] &&
                move != killers[1]) {
                // At least one ply is always left, so a reduced move never drops straight into the
                // capture search. At depth 3 the tenth move has newDepth 2 and is reduced by 1,
                // not 2.
                reduction = std::min(i >= 8 ? 2 : 1, newDepth - 1);
            }
            // Later moves are first only asked whether they beat alpha, using a window one point
            // wide. A reduced move that does is asked again at full depth, and only a score
            // strictly inside the window is then measured with the full one. In a node whose own
            // window is one point wide, that last step cannot happen.
            score = -Search(child, -alpha - 1, -alpha, newDepth - reduction, ply + 1, false);
            if (score > alpha && reduction > 0) {
                score = -Search(child, -alpha - 1, -alpha, newDepth, ply + 1, false);
            }
            if (score > alpha && score < beta) {
                score = -Search(child, -beta, -alpha, newDepth, ply + 1, true);
            }
        }
        if (Stopped()) {
            return 0;  // a cut-short result is neither used nor stored
        }
        if (score > best) {
            best = score;
            bestMove = move;
            if (score > alpha) {
                alpha = score;
                if (pvNode) {
                    UpdatePv(ply, move);
                }
                if (alpha >= beta) {
                    if (!move.IsCapture()) {
                        RewardQuiet(pos, move, depth, ply, list, i);
                    }
                    break;
                }
            }
        }
    }
    // Best may lie outside the window. At or above beta the remaining moves were skipped, so the
    // true score may be higher; at or below the entry alpha, no move got through and it may be
    // lower.
    const ExpertBound bound = best >= beta          ? ExpertBound::LOWER
                              : best > alphaAtEntry ? ExpertBound::EXACT
                                                    : ExpertBound::UPPER;
    table.Store(pos.Key(), ExpertTableEntry{bestMove, ToTable(best, ply), depth, bound});
    return best;
}

int SearchWorker::SearchRoot(int depth, int alpha, int beta) {
    pvLength_[0] = 0;
    int best = -S::kInfinity;
    const bool black = root_.BlackToMove();
    for (int i = 0; i < rootMoveCount_; ++i) {
        const ExpertMove move = rootMoves_[static_cast<std::size_t>(i)].move;
        const ExpertPosition child = root_.After(move);
        const int newDepth = depth - 1 + (NearsLastRank(move, black) ? 1 : 0);
        int score = 0;
        if (i == 0) {
            // The leading move is the best one found so far, so it gets the full window and sets
            // alpha for the cheaper tests of the rest.
            score = -Search(child, -beta, -alpha, newDepth, 1, true);
        } else {
            score = -Search(child, -alpha - 1, -alpha, newDepth, 1, false);
            if (score > alpha && score < beta) {
                score = -Search(child, -beta, -alpha, newDepth, 1, true);
            }
        }
        // Comes before the score is used, because a child cut short returned 0. Checking the
        // budget here also catches a limit reached between two root moves.
        if (ShouldStop()) {
            break;
        }
        best = std::max(best, score);
        if (score > alpha) {
            alpha = score;
            UpdatePv(0, move);
            // The best so far leads the list; the others keep their order behind it.
            std::rotate(rootMoves_.begin(), rootMoves_.begin() + i, rootMoves_.begin() + i + 1);
            rootMoves_[0].score = score;
            if (alpha >= beta) {
                break;
            }
        }
    }
    return best;
}

int SearchWorker::Deepen(int depth, int previous) {
    // Shallow scores swing too much to centre a window on, and a proven score lies far from
    // ordinary ones, so both get the full window.
    if (depth < 4 || S::IsProven(previous)) {
        return SearchRoot(depth, -S::kInfinity, S::kInfinity);
    }
    int delta = kAspirationWindow;
    int alpha = std::max(previous - delta, -S::kInfinity);
    int beta = std::min(previous + delta, S::kInfinity);
    for (;;) {
        const int score = SearchRoot(depth, alpha, beta);
        if (Stopped()) {
            return score;
        }
        if (score > alpha && score < beta) {
            return score;
        }
        // Only the side that failed is widened. From 35, a score at or below 15 moves alpha to -5
        // and leaves beta at 55. Half-widths run 20, 40, 80, 160, 320; the next doubling passes
        // 400 and opens the window fully, which ends the loop.
        delta *= 2;
        if (delta > 400) {
            alpha = -S::kInfinity;
            beta = S::kInfinity;
        } else if (score <= alpha) {
            alpha = std::max(previous - delta, -S::kInfinity);
        } else {
            beta = std::min(previous + delta, S::kInfinity);
        }
    }
}

SearchIteration SearchWorker::Iteration(int depth, int score) const {
    SearchIteration iteration;
    iteration.depth = depth;
    iteration.selectiveDepth = selectiveDepth_;
    iteration.score = score;
    iteration.nodes = TotalNodes();
    iteration.milliseconds = ElapsedMs();
    iteration.pv.assign(pv_[0].begin(), pv_[0].begin() + pvLength_[0]);
    if (iteration.pv.empty()) {
        iteration.pv.push_back(rootMoves_[0].move);
    }
    return iteration;
}

SearchResult SearchWorker::RunMain(const ExpertPosition& root, const IterationSink& sink) {
    // The caller must set the shared start time, limits and stop flag beforehand. The stop flag is
    // raised here only by a spent budget, so after a depth limit or a proven score the caller has
    // to stop the helpers.
    isMain_ = true;
    root_ = root;
    nodes_ = 0;
    selectiveDepth_ = 0;
    rootDepth_ = 0;
    SearchResult result;
    result.outcome = root.Outcome();
    ExpertMoveList& list = lists_[0];
    root.GenerateMoves(list);
    if (result.outcome != ExpertOutcome::NOT_OVER || list.size == 0) {
        return result;
    }
    std::array<int, kMaxExpertMoves> keys{};
    const std::optional<ExpertTableEntry> entry = shared_.table->Probe(root.Key());
    OrderMoves(root, list, entry ? entry->move : ExpertMove(), 0, keys);
    rootMoveCount_ = list.size;
    for (int i = 0; i < list.size; ++i) {
        PickNext(list, keys, i);
        // Copied out of the ply 0 list in ranked order. From here on only SearchRoot reorders
        // them, by moving a new best to the front.
        rootMoves_[static_cast<std::size_t>(i)] = RootMove{list.moves[static_cast<std::size_t>(i)]};
    }
    const SearchLimits& limits = shared_.limits;
    const int maxDepth = std::min(limits.depth.value_or(kMaxDepth), kMaxDepth);
    int score = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        rootDepth_ = depth;
        const int found = Deepen(depth, score);
        if (shared_.stop.load(std::memory_order_relaxed) && depth > 1) {
            // A move that proved better in the unfinished iteration is kept.
            if (rootMoves_[0].move != result.best && rootMoves_[0].score > -S::kInfinity &&
                pvLength_[0] > 0) {
                result.best = rootMoves_[0].move;
                result.score = rootMoves_[0].score;
                result.pv.assign(pv_[0].begin(), pv_[0].begin() + pvLength_[0]);
            }
            break;
        }
        score = found;
        const SearchIteration iteration = Iteration(depth, score);
        result.best = rootMoves_[0].move;
        result.score = score;
        result.depth = depth;
        result.pv = iteration.pv;
        if (sink) {
            // Runs on the searching thread, so time spent in the callback counts against movetime.
            sink(iteration);
        }
        for (RootMove& move : rootMoves_) {
            move.score = -S::kInfinity;
        }
        // A proven result within the full-width horizon will not change.
        if (S::IsProven(score) && depth >= S::PliesToEnd(score)) {
            break;
        }
        if (limits.movetime && rootMoveCount_ == 1) {
            break;  // nothing to choose
        }
    }
    result.nodes = TotalNodes();
    result.milliseconds = ElapsedMs();
    return result;
}

void SearchWorker::RunHelper(const ExpertPosition& root, int helperIndex) {
    // Makes the helper obey the stop flag from its first iteration and ignore the node, time and
    // depth limits. Its scores are not returned; they reach the main worker through the table.
    isMain_ = false;
    root_ = root;
    nodes_ = 0;
    ExpertMoveList& list = lists_[0];
    root.GenerateMoves(list);
    rootMoveCount_ = list.size;
    for (int i = 0; i < list.size; ++i) {
        rootMoves_[static_cast<std::size_t>(i)] = RootMove{list.moves[static_cast<std::size_t>(i)]};
    }
    int score = 0;
    // Helpers with an odd index start at depth 2, so that not all of them work on the same depth
    // at the same time.
    for (int depth = 1 + helperIndex % 2; depth <= kMaxDepth; ++depth) {
        rootDepth_ = depth;
        score = Deepen(depth, score);
        if (shared_.stop.load(std::memory_order_relaxed)) {
            break;
        }
    }
    shared_.helperNodes.fetch_add(nodes_ & 1023, std::memory_order_relaxed);
}

}  // namespace quorvane
