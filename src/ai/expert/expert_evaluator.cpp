/*
 * Scores pawn structure for each colour and returns the difference. SideTerms runs once per
 * colour, as a template on that side's move class, so one body serves both directions of play: it
 * sums PawnTerms over the side's pawns, then charges for stacked files and adds mobility. Ranks
 * are counted from the side's own first rank, which lets both colours share the same tables.
 * Nothing is kept between calls.
 */
#include "ai/expert/expert_evaluator.h"

#include <array>
#include <bit>

#include "rules/bit_board_utils.h"
#include "rules/black_pawn_move.h"
#include "rules/white_pawn_move.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;
using RankTable = std::array<int, 9>;  // by rank counted from the side's own first rank

constexpr int kPawn = 100;
// RelativeRank yields 1 to 8, so index 0 only pads these tables.
constexpr RankTable kAdvance = {0, 0, 0, 8, 20, 40, 70, 0, 0};
constexpr RankTable kPassed = {0, 0, 20, 30, 50, 90, 160, 0, 0};
constexpr RankTable kRunner = {0, 0, 120, 140, 170, 220, 300, 0, 0};
constexpr int kDoubled = 12;
constexpr int kIsolated = 8;
constexpr int kDefended = 4;
constexpr int kMobility = 6;

constexpr std::array<Bitboard, 8> kFiles = {U::AFile, U::BFile, U::CFile, U::DFile,
                                            U::EFile, U::FFile, U::GFile, U::HFile};

Bitboard NeighbourFiles(int file) {
    Bitboard files = 0;
    if (file > 0) {
        files |= kFiles[static_cast<std::size_t>(file - 1)];
    }
    if (file < 7) {
        files |= kFiles[static_cast<std::size_t>(file + 1)];
    }
    return files;
}

template <typename Side>
Bitboard Attacks(Bitboard pawns) {
    // A shift off the a-file wraps round to the h-file and the other way about, so each direction
    // masks out the file it could wrap onto.
    return (Side::ADiagonal(pawns) & U::NotHFile) | (Side::HDiagonal(pawns) & U::NotAFile);
}

template <typename Side>
int RelativeRank(int square) {
    // Square 0 is a8 and 63 is h1: e2 (52) gives White 8 - 6 = 2, and e7 (12) gives Black 1 + 1 =
    // 2.
    return Side::kIsBlack ? square / 8 + 1 : 8 - square / 8;
}

template <typename Side>
Bitboard Span(int square, bool frontOnly) {
    const auto s = static_cast<std::size_t>(square);
    if constexpr (Side::kIsBlack) {
        return frontOnly ? U::FrontSpansB[s]
                         : U::FrontSpansB[s] | U::ASideAttackSpansB[s] | U::HSideAttackSpansB[s];
    } else {
        return frontOnly ? U::FrontSpansW[s]
                         : U::FrontSpansW[s] | U::ASideAttackSpansW[s] | U::HSideAttackSpansW[s];
    }
}

// A pawn with no enemy pawn ahead on its file, guarded on the files beside it by no more enemy
// pawns than it has friends there to trade them off: it can be made a passed pawn by force.
// span: the pawn's front and attack spans; front: the front span alone.
bool IsCandidate(int square, Bitboard span, Bitboard front, Bitboard own, Bitboard other) {
    // PawnTerms asks only when the front is free of enemies but the whole span is not, so there is
    // at least one sentry and at least one helper is needed. Equal numbers are enough.
    const Bitboard sentryZone = span & ~front;
    const Bitboard helperZone = NeighbourFiles(square % 8) & ~sentryZone;
    return U::CountOnes(own & helperZone) >= U::CountOnes(other & sentryZone);
}

template <typename Side>
int PawnTerms(int square, Bitboard own, Bitboard other, Bitboard defended) {
    const Bitboard all = own | other;
    const std::size_t rank = static_cast<std::size_t>(RelativeRank<Side>(square));
    int score = kPawn + kAdvance[rank];
    const Bitboard span = Span<Side>(square, false);
    const Bitboard front = Span<Side>(square, true);
    // From strongest case to weakest, and only one applies. A runner has no pawn of either colour
    // in its span: on rank 5 it adds 90 + 45 + 220 = 355.
    if ((span & all) == 0) {
        score += kPassed[rank] + kPassed[rank] / 2 + kRunner[rank];
    } else if ((span & other) == 0) {
        const bool pathClear = (front & all) == 0;
        // Here one of the side's own pawns stands in the span. On rank 5 the bonus is 135 if that
        // pawn is on a neighbouring file, 90 if it blocks the front.
        score += kPassed[rank] + (pathClear ? kPassed[rank] / 2 : 0);
    } else if ((front & other) == 0 && IsCandidate(square, span, front, own, other)) {
        // Multiplied before dividing to keep precision: rank 5 gives 270 / 5 = 54.
        score += kPassed[rank] * 3 / 5;
    }
    const int file = square % 8;
    if ((own & NeighbourFiles(file)) == 0) {
        score -= kIsolated;
    }
    if ((defended & U::GetMask(square)) != 0) {
        score += kDefended;
    }
    return score;
}

template <typename Side>
int SideTerms(Bitboard own, Bitboard other) {
    const Bitboard defended = Attacks<Side>(own);
    int score = 0;
    // Each pass clears the lowest set bit, so every pawn is scored once.
    for (Bitboard pawns = own; pawns != 0; pawns &= pawns - 1) {
        score += PawnTerms<Side>(63 - std::countr_zero(pawns), own, other, defended);
    }
    for (const Bitboard file : kFiles) {
        const int count = U::CountOnes(own & file);
        if (count > 1) {
            // The first pawn on a file is free: three on one file cost 24.
            score -= kDoubled * (count - 1);
        }
    }
    // Counts squares, not moves: an enemy pawn attacked from both sides counts once, and double
    // pushes and en passant are left out.
    const int mobility =
        U::CountOnes(Side::Single(own) & ~(own | other)) + U::CountOnes(Attacks<Side>(own) & other);
    return score + kMobility * mobility;
}

}  // namespace

int ExpertEvaluator::EvaluateForWhite(const ExpertPosition& position) {
    return SideTerms<WhitePawnMove>(position.White(), position.Black()) -
           SideTerms<BlackPawnMove>(position.Black(), position.White());
}

int ExpertEvaluator::Evaluate(const ExpertPosition& position) {
    const int white = EvaluateForWhite(position);
    return position.BlackToMove() ? -white : white;
}

}  // namespace quorvane
