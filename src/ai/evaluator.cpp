#include "ai/evaluator.h"

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "ai/evaluator_easy.h"
#include "ai/evaluator_hard.h"
#include "ai/evaluator_med.h"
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

// The stock weights: the virtual defaults return them, and the whole-bitboard path below folds
// them into masks at compile time, so the two cannot drift apart.
[[nodiscard]] constexpr int StockRankWeight(int rank, bool forBlack) {
    return forBlack ? 7 - rank : rank - 2;
}
[[nodiscard]] constexpr int StockStackedPenalty(int file) {
    return file == 0 || file == 7 ? 4 : 2;
}

// A weight of 0..7 per byte (rank) or per bit column (file), split into bit planes: plane k
// holds the bits whose weight has bit k set. A weighted count is then a few masks and shifts.
struct WeightPlanes {
    std::array<std::uint64_t, 3> plane{};
};

[[nodiscard]] constexpr WeightPlanes PlanesOf(int weight, std::uint64_t bits, WeightPlanes planes) {
    if (weight < 0 || weight > 7) {
        throw "a stock weight outside 0..7 does not fit the bit planes";  // fails the build
    }
    for (std::size_t k = 0; k < planes.plane.size(); ++k) {
        if (((weight >> k) & 1) != 0) {
            planes.plane[k] |= bits;
        }
    }
    return planes;
}

// Ranks 2..7 only, as the rank loop of the virtual path.
[[nodiscard]] constexpr WeightPlanes StockRankPlanes(bool forBlack) {
    WeightPlanes planes;
    for (int rank = 2; rank <= 7; ++rank) {
        planes = PlanesOf(StockRankWeight(rank, forBlack), 0xFFULL << (8 * (rank - 1)), planes);
    }
    return planes;
}

[[nodiscard]] constexpr WeightPlanes StockFilePlanes() {
    WeightPlanes planes;
    for (int file = 0; file < 8; ++file) {
        planes = PlanesOf(StockStackedPenalty(file), BitBoardUtils::HFile << (7 - file), planes);
    }
    return planes;
}

constexpr WeightPlanes kWhiteRankPlanes = StockRankPlanes(false);
constexpr WeightPlanes kBlackRankPlanes = StockRankPlanes(true);
constexpr WeightPlanes kFilePlanes = StockFilePlanes();

// The sum of the eight bytes, each at most 255: pairs first, so that no field overflows.
[[nodiscard]] constexpr int ByteSum(std::uint64_t bytes) {
    const std::uint64_t pairs =
        (bytes & 0x00FF00FF00FF00FFULL) + ((bytes >> 8) & 0x00FF00FF00FF00FFULL);
    return static_cast<int>((pairs * 0x0001000100010001ULL) >> 48);
}

// Σ weight(rank) × count(rank) for per-rank counts of at most 36 (so that 7 × 36 fits a byte).
[[nodiscard]] constexpr int WeightedRankSum(std::uint64_t countsPerRank, const WeightPlanes& p) {
    return ByteSum((countsPerRank & p.plane[0]) + ((countsPerRank & p.plane[1]) << 1) +
                   ((countsPerRank & p.plane[2]) << 2));
}

// Σ weight(file) over the set bits.
[[nodiscard]] constexpr int WeightedFileCount(Bitboard bits, const WeightPlanes& p) {
    return ByteSum(CountsPerRank(bits & p.plane[0]) + (CountsPerRank(bits & p.plane[1]) << 1) +
                   (CountsPerRank(bits & p.plane[2]) << 2));
}

static_assert(WeightedRankSum(CountsPerRank(BitBoardUtils::SeventhRank), kWhiteRankPlanes) == 40);
static_assert(WeightedRankSum(CountsPerRank(BitBoardUtils::SecondRank), kBlackRankPlanes) == 40);
static_assert(WeightedFileCount(~0ULL, kFilePlanes) == 8 * (4 + 4 + 6 * 2));

// Whether Self scores with the stock rank weights and stacked penalties, so that the bit-plane
// path gives what calling them would: a final class that redeclares none of them.
template <typename Self>
constexpr bool kStockShapeWeights = std::is_final_v<Self>&& std::is_same_v<
    decltype(&Self::GetRankWeight), int (Evaluator::*)(int, bool) const>&&
    std::is_same_v<decltype(&Self::GetRankWeightForPasser), int (Evaluator::*)(int, bool) const>&&
        std::is_same_v<decltype(&Self::GetStackedPawnPenalty), int (Evaluator::*)(int) const>;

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

// The rank terms and stacked-pawn penalties of the stock weights, on whole bitboards.
[[nodiscard]] inline int StockShapeTerms(Bitboard white, Bitboard black, Bitboard whitePassed,
                                         Bitboard blackPassed, bool favorMovingAhead) {
    int s = 0;
    if (favorMovingAhead) {
        // A passed pawn earns its rank weight twice: once as a pawn, once as a passer.
        s += WeightedRankSum(CountsPerRank(white) + CountsPerRank(whitePassed), kWhiteRankPlanes) -
             WeightedRankSum(CountsPerRank(black) + CountsPerRank(blackPassed), kBlackRankPlanes);
    }
    const auto onStackedFiles = [](Bitboard pawns) {
        return pawns & (StackedFiles(pawns) * BitBoardUtils::HFile);  // the byte on every rank
    };
    return s + WeightedFileCount(onStackedFiles(black), kFilePlanes) -
           WeightedFileCount(onStackedFiles(white), kFilePlanes);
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

    // Passed pawns are own pawns, so the sets below are subsets of white and black.
    const Bitboard whitePassed = Evaluator::GetPassedPawns(position, false);
    const Bitboard blackPassed = Evaluator::GetPassedPawns(position, true);
    const int passedWeight = weights.GetPassedPawnWeight();
    s +=
        passedWeight * Utils::CountOnes(whitePassed) - passedWeight * Utils::CountOnes(blackPassed);

    if constexpr (kStockShapeWeights<Self>) {
        s += StockShapeTerms(white, black, whitePassed, blackPassed, weights.FavorMovingAhead());
    } else {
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
