#include "ai/evaluator.h"

#include "ai/evaluator_med.h"
#include "rules/board_state.h"
#include "rules/engine.h"
#include "rules/pawn_move.h"

namespace quorvane {

namespace {

using Utils = BitBoardUtils;

[[nodiscard]] Bitboard RankMask(int rank) {
    return Utils::FirstRank << (8 * (rank - 1));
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

}  // namespace

std::unique_ptr<Evaluator> Evaluator::Instance(Difficulty /*difficulty*/, Engine& engine) {
    return std::make_unique<EvaluatorMed>(engine);
}

int Evaluator::GetStackedPawnPenalty(int file) const {
    return file == 0 || file == 7 ? 4 : 2;
}

int Evaluator::GetRankWeight(int rank, bool forBlack) const {
    return forBlack ? 7 - rank : rank - 2;
}

int Evaluator::GetRankWeightForPasser(int rank, bool forBlack) const {
    return GetRankWeight(rank, forBlack);
}

Bitboard Evaluator::GetPassedPawns(const BoardState& pos, bool forBlack) {
    const Bitboard own = forBlack ? pos.BlackPawns : pos.WhitePawns;
    const Bitboard enemy = forBlack ? pos.WhitePawns : pos.BlackPawns;
    return own & ~PawnMove::Instance(!forBlack).GetFrontAndAttackSpans(enemy);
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
    const Bitboard white = position.WhitePawns;
    const Bitboard black = position.BlackPawns;
    int s = GetPawnCountWeight() * (position.WhiteCount - position.BlackCount);

    const int result = engine_.GameOver();
    if (result == Engine::RESULT_WHITE_WINS || result == Engine::RESULT_BLACK_WINS) {
        const int w = result == Engine::RESULT_BLACK_WINS ? -GetWinWeight() : GetWinWeight();
        s += WinTerm(w, depthBonus);
    }

    const Bitboard whitePassed = GetPassedPawns(position, false);
    const Bitboard blackPassed = GetPassedPawns(position, true);
    s += GetPassedPawnWeight() * Utils::CountOnes(whitePassed) -
         GetPassedPawnWeight() * Utils::CountOnes(blackPassed);

    if (FavorMovingAhead()) {
        s += RankTerms(white, black, whitePassed, blackPassed);
    }
    s += StackedPawnTerms(white, black);

    const int unsafeWeight = GetUnsafeSquareWeight();
    s -= unsafeWeight * Utils::CountOnes(GetUnsafeSquares(position, false) & white);
    s += unsafeWeight * Utils::CountOnes(GetUnsafeSquares(position, true) & black);
    return s;
}

// A passed pawn earns its rank weight twice: once as a pawn, once as a passer.
int Evaluator::RankTerms(Bitboard white, Bitboard black, Bitboard whitePassed,
                         Bitboard blackPassed) const {
    int s = 0;
    for (int rank = 2; rank <= 7; ++rank) {
        const Bitboard r = RankMask(rank);
        s += Utils::CountOnes(white & r) * GetRankWeight(rank, false) -
             Utils::CountOnes(black & r) * GetRankWeight(rank, true);
        if (const Bitboard passers = white & r & whitePassed; passers != 0) {
            s += Utils::CountOnes(passers) * GetRankWeightForPasser(rank, false);
        }
        if (const Bitboard passers = black & r & blackPassed; passers != 0) {
            s -= Utils::CountOnes(passers) * GetRankWeightForPasser(rank, true);
        }
    }
    return s;
}

int Evaluator::StackedPawnTerms(Bitboard white, Bitboard black) const {
    const auto whiteFiles = Utils::GetOwnPawnCountPerFile(white);
    const auto blackFiles = Utils::GetOwnPawnCountPerFile(black);
    int s = 0;
    for (int file = 0; file < 8; ++file) {
        const int penalty = GetStackedPawnPenalty(file);
        const auto index = static_cast<std::size_t>(file);
        if (whiteFiles[index] >= 2) {
            s -= penalty * whiteFiles[index];
        }
        if (blackFiles[index] >= 2) {
            s += penalty * blackFiles[index];
        }
    }
    return s;
}

}  // namespace quorvane
