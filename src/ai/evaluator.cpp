#include "ai/evaluator.h"

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "ai/evaluator_easy.h"
#include "ai/evaluator_hard.h"
#include "ai/evaluator_med.h"
#include "ai/stock_pawn_terms.h"
#include "rules/black_pawn_move.h"
#include "rules/board_state.h"
#include "rules/engine.h"
#include "rules/pawn_move.h"
#include "rules/white_pawn_move.h"

namespace quorvane {

namespace {

using Utils = BitBoardUtils;

// The number of set bits of each byte, in that byte: the first steps of a bit-parallel count.
[[nodiscard]] constexpr std::uint64_t CountsPerRank(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}

// rank 1..8; the byte of rank 1 is the lowest.
[[nodiscard]] constexpr int RankCount(std::uint64_t countsPerRank, int rank) {
    return static_cast<int>((countsPerRank >> (8 * (rank - 1))) & 0xFF);
}

static_assert(RankCount(CountsPerRank(BitBoardUtils::SecondRank), 2) == 8);
static_assert(RankCount(CountsPerRank(BitBoardUtils::HFile), 8) == 1);

// Whether Self scores with the stock rank weights and stacked penalties, so that
// StockPawnTerms gives what calling them would: a final class that redeclares none of them.
template <typename Self>
constexpr bool UsesStockShapeWeights() {
    using RankWeight = int (Evaluator::*)(int, bool) const;
    using FileWeight = int (Evaluator::*)(int) const;
    return std::is_final_v<Self> && std::is_same_v<decltype(&Self::GetRankWeight), RankWeight> &&
           std::is_same_v<decltype(&Self::GetRankWeightForPasser), RankWeight> &&
           std::is_same_v<decltype(&Self::GetStackedPawnPenalty), FileWeight>;
}

struct Attacks {
    Bitboard aSide;
    Bitboard hSide;
};

[[nodiscard]] Attacks AttacksOf(Bitboard pawns, bool isBlack) {
    const PawnMove& generator = PawnMove::Instance(isBlack);
    return {generator.GetADiagonalBits(pawns) & Utils::NotHFile,
            generator.GetHDiagonalBits(pawns) & Utils::NotAFile};
}

// The scoring steps, written once over the weights of `Self`. For a final Self (the stock
// evaluators) every weight call is direct and inlined; for Evaluator itself they stay virtual,
// so a subclass's overrides take effect.
template <typename Self>
int RankTerms(const Self& weights, Bitboard white, Bitboard black, Bitboard whitePassed,
              Bitboard blackPassed) {
    // A passed pawn earns its rank weight twice: once as a pawn, once as a passer.
    const std::uint64_t whites = CountsPerRank(white);
    const std::uint64_t blacks = CountsPerRank(black);
    const std::uint64_t whitePassers = CountsPerRank(white & whitePassed);
    const std::uint64_t blackPassers = CountsPerRank(black & blackPassed);
    int s = 0;
    for (int rank = 2; rank <= 7; ++rank) {
        s += RankCount(whites, rank) * weights.GetRankWeight(rank, false) -
             RankCount(blacks, rank) * weights.GetRankWeight(rank, true);
        if (const int passers = RankCount(whitePassers, rank); passers != 0) {
            s += passers * weights.GetRankWeightForPasser(rank, false);
        }
        if (const int passers = RankCount(blackPassers, rank); passers != 0) {
            s -= passers * weights.GetRankWeightForPasser(rank, true);
        }
    }
    return s;
}

// The files holding two or more pawns, as a byte (a-file the high bit), from the whole set at
// once: ranks are folded pairwise, keeping for each file whether one pawn and whether two were
// seen among the ranks folded so far.
[[nodiscard]] constexpr std::uint64_t StackedFiles(Bitboard pawns) {
    const Bitboard one1 = pawns | (pawns >> 8);
    const Bitboard two1 = pawns & (pawns >> 8);
    const Bitboard one2 = one1 | (one1 >> 16);
    const Bitboard two2 = two1 | (two1 >> 16) | (one1 & (one1 >> 16));
    const Bitboard two3 = two2 | (two2 >> 32) | (one2 & (one2 >> 32));
    return two3 & 0xFF;
}

static_assert(StackedFiles(BitBoardUtils::SecondRank) == 0);
static_assert(StackedFiles(BitBoardUtils::AFile) == 0x80);
static_assert(StackedFiles(0x0100000000000001ULL) == 0x01);  // h1 and h8

// Each stacked file costs its penalty once per pawn on it; files with one pawn cost nothing.
template <typename Self>
int StackedPenalty(const Self& weights, Bitboard pawns) {
    int penalty = 0;
    for (std::uint64_t files = StackedFiles(pawns); files != 0; files &= files - 1) {
        const int bit = std::countr_zero(files);
        const int file = 7 - bit;  // the a-file is the high bit of a rank
        const Bitboard column = BitBoardUtils::HFile << bit;
        penalty += weights.GetStackedPawnPenalty(file) * Utils::CountOnes(pawns & column);
    }
    return penalty;
}

template <typename Self>
int StackedPawnTerms(const Self& weights, Bitboard white, Bitboard black) {
    return StackedPenalty(weights, black) - StackedPenalty(weights, white);
}

// result: the engine's GameOver() for the position.
template <typename Self>
int ScoreWith(const Self& weights, int result, const BoardState& position, float depthBonus) {
    const Bitboard white = position.WhitePawns;
    const Bitboard black = position.BlackPawns;
    int s = weights.GetPawnCountWeight() * (position.WhiteCount - position.BlackCount);

    if (result == Engine::RESULT_WHITE_WINS || result == Engine::RESULT_BLACK_WINS) {
        const int win = weights.GetWinWeight();
        s += Evaluator::WinTerm(result == Engine::RESULT_BLACK_WINS ? -win : win, depthBonus);
    }

    if constexpr (UsesStockShapeWeights<Self>()) {
        s +=
            StockPawnTerms(white, black, weights.GetPassedPawnWeight(), weights.FavorMovingAhead());
    } else {
        const Bitboard whitePassed = Evaluator::GetPassedPawns(position, false);
        const Bitboard blackPassed = Evaluator::GetPassedPawns(position, true);
        const int passedWeight = weights.GetPassedPawnWeight();
        s += passedWeight * Utils::CountOnes(whitePassed) -
             passedWeight * Utils::CountOnes(blackPassed);
        if (weights.FavorMovingAhead()) {
            s += RankTerms(weights, white, black, whitePassed, blackPassed);
        }
        s += StackedPawnTerms(weights, white, black);
    }

    // With a weight of 0 the unsafe squares cannot change the score; skipping them saves a
    // sixth of a leaf's cost.
    if (const int unsafeWeight = weights.GetUnsafeSquareWeight(); unsafeWeight != 0) {
        s -= unsafeWeight * Utils::CountOnes(Evaluator::GetUnsafeSquares(position, false) & white);
        s += unsafeWeight * Utils::CountOnes(Evaluator::GetUnsafeSquares(position, true) & black);
    }
    return s;
}

}  // namespace

std::unique_ptr<Evaluator> Evaluator::Instance(Difficulty /*difficulty*/, Engine& engine) {
    return std::make_unique<EvaluatorMed>(engine);
}

int Evaluator::GetStackedPawnPenalty(int file) const {
    return StockStackedPenalty(file);
}

int Evaluator::GetRankWeight(int rank, bool forBlack) const {
    return StockRankWeight(rank, forBlack);
}

int Evaluator::GetRankWeightForPasser(int rank, bool forBlack) const {
    return GetRankWeight(rank, forBlack);
}

Bitboard Evaluator::GetPassedPawns(const BoardState& pos, bool forBlack) {
    const Bitboard own = forBlack ? pos.BlackPawns : pos.WhitePawns;
    const Bitboard enemy = forBlack ? pos.WhitePawns : pos.BlackPawns;
    const Bitboard enemySpans = forBlack ? WhitePawnMove::FrontAndAttackSpans(enemy)
                                         : BlackPawnMove::FrontAndAttackSpans(enemy);
    return own & ~enemySpans;
}

Bitboard Evaluator::GetUnsafeSquares(const BoardState& pos, bool forBlack) {
    const Attacks own = AttacksOf(forBlack ? pos.BlackPawns : pos.WhitePawns, forBlack);
    const Attacks enemy = AttacksOf(forBlack ? pos.WhitePawns : pos.BlackPawns, !forBlack);
    const Bitboard defendedTwice = own.aSide & own.hSide;
    const Bitboard notAttacked = ~(enemy.aSide | enemy.hSide);
    const Bitboard defendedOnceAttackedAtMostOnce =
        (own.aSide ^ own.hSide) & ~(enemy.aSide & enemy.hSide);
    return ~(defendedTwice | notAttacked | defendedOnceAttackedAtMostOnce);
}

int Evaluator::WinTerm(int weight, float depthBonus) {
    if (!(depthBonus > 0.0F)) {
        return weight;
    }
    // Two separately rounded float operations; volatile keeps them from being fused.
    const auto w = static_cast<float>(weight);
    const volatile float product = w * depthBonus;
    const float sum = w + product;
    return static_cast<int>(sum);
}

int Evaluator::Score(const BoardState& position, float depthBonus) {
    return ScoreWith(*this, engine_.GameOver(), position, depthBonus);
}

int Evaluator::ScoreWithResult(const BoardState& position, float depthBonus, int /*result*/) {
    // Through Score, so that a subclass overriding it is honoured.
    return Score(position, depthBonus);
}

int EvaluatorEasy::Score(const BoardState& position, float depthBonus) {
    return ScoreWith(*this, engine().GameOver(), position, depthBonus);
}

int EvaluatorEasy::ScoreWithResult(const BoardState& position, float depthBonus, int result) {
    return ScoreWith(*this, result, position, depthBonus);
}

int EvaluatorMed::Score(const BoardState& position, float depthBonus) {
    return ScoreWith(*this, engine().GameOver(), position, depthBonus);
}

int EvaluatorMed::ScoreWithResult(const BoardState& position, float depthBonus, int result) {
    return ScoreWith(*this, result, position, depthBonus);
}

int EvaluatorHard::Score(const BoardState& position, float depthBonus) {
    return ScoreWith(*this, engine().GameOver(), position, depthBonus);
}

int EvaluatorHard::ScoreWithResult(const BoardState& position, float depthBonus, int result) {
    return ScoreWith(*this, result, position, depthBonus);
}

}  // namespace quorvane
