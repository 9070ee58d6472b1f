#include "ai/expert/race_analysis.h"

#include <algorithm>
#include <bit>

#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

int SquareOf(Bitboard lowestBit) {
    return 63 - std::countr_zero(lowestBit);
}

// Every square on the file of a pawn of the set and ahead of it, toward rank 8 or rank 1.
Bitboard FillUp(Bitboard b) {
    b |= b << 8;
    b |= b << 16;
    b |= b << 32;
    return b;
}
Bitboard FillDown(Bitboard b) {
    b |= b >> 8;
    b |= b >> 16;
    b |= b >> 32;
    return b;
}

Bitboard SpanOf(int square, bool isBlack) {
    const auto s = static_cast<std::size_t>(square);
    return isBlack ? U::FrontSpansB[s] | U::ASideAttackSpansB[s] | U::HSideAttackSpansB[s]
                   : U::FrontSpansW[s] | U::ASideAttackSpansW[s] | U::HSideAttackSpansW[s];
}

}  // namespace

int RaceAnalysis::MovesToPromote(int square, bool isBlack) {
    const int rank = 8 - square / 8;
    if (isBlack) {
        return rank == 7 ? 5 : rank - 1;
    }
    return rank == 2 ? 5 : 8 - rank;
}

std::optional<int> RaceAnalysis::FastestRunner(const ExpertPosition& position, bool forBlack) {
    const Bitboard all = position.White() | position.Black();
    std::optional<int> best;
    for (Bitboard pawns = forBlack ? position.Black() : position.White(); pawns != 0;
         pawns &= pawns - 1) {
        const int square = SquareOf(pawns);
        if ((SpanOf(square, forBlack) & all) == 0) {
            const int moves = MovesToPromote(square, forBlack);
            best = best ? std::min(*best, moves) : moves;
        }
    }
    return best;
}

std::optional<int> RaceAnalysis::FastestAnyPawn(const ExpertPosition& position, bool forBlack) {
    const Bitboard pawns = forBlack ? position.Black() : position.White();
    if (pawns == 0) {
        return std::nullopt;
    }
    // The most advanced pawn is the fastest; a pawn on the starting rank needs five moves.
    const int square = forBlack ? 63 - std::countr_zero(pawns) : std::countl_zero(pawns);
    return MovesToPromote(square, forBlack);
}

std::optional<RaceVerdict> RaceAnalysis::ProvenRace(const ExpertPosition& position) {
    const bool black = position.BlackToMove();
    const std::optional<int> mine = FastestRunner(position, black);
    const std::optional<int> theirsAny = FastestAnyPawn(position, !black);
    // Our k-th move is ply 2k - 1, theirs ply 2k: we arrive first when we need no more moves.
    if (mine && (!theirsAny || *mine <= *theirsAny)) {
        return RaceVerdict{true, 2 * *mine - 1};
    }
    const std::optional<int> theirs = FastestRunner(position, !black);
    const std::optional<int> mineAny = FastestAnyPawn(position, black);
    if (theirs && (!mineAny || *theirs < *mineAny)) {
        return RaceVerdict{false, 2 * *theirs};
    }
    return std::nullopt;
}

bool RaceAnalysis::IsDeadDraw(const ExpertPosition& position) {
    const Bitboard white = position.White();
    const Bitboard black = position.Black();
    const Bitboard aheadOfWhite = FillUp(white << 8);
    // Each white pawn has a black pawn ahead on its file, and each black pawn a white one.
    if ((white & FillDown(black)) != white || (black & FillUp(white)) != black) {
        return false;
    }
    // A pawn behind one of its own on the same file has moves of its own to spend, which can
    // decide who runs out of moves first.
    if ((white & FillUp(white << 8)) != 0 || (black & FillDown(black >> 8)) != 0) {
        return false;
    }
    // A black pawn ahead of a white pawn on a neighbouring file could meet it.
    const Bitboard besideAheadOfWhite =
        ((aheadOfWhite << 1) & U::NotHFile) | ((aheadOfWhite >> 1) & U::NotAFile);
    return (besideAheadOfWhite & black) == 0;
}

}  // namespace quorvane
