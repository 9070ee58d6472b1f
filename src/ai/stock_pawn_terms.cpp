#include "ai/stock_pawn_terms.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvane {
namespace {

// Two 64-bit lanes: lane 0 holds White's view, lane 1 Black's view with the ranks mirrored
// (the bytes of the board reversed), so that one run of the same shifts and masks computes
// both colours' terms. Compiles to SSE2 on x86-64 and to NEON on ARM.
using Lanes = std::uint64_t __attribute__((vector_size(16)));

[[nodiscard]] constexpr Lanes Both(std::uint64_t x) {
    return Lanes{x, x};
}

[[nodiscard]] constexpr std::uint64_t Mirror(std::uint64_t board) {
    return __builtin_bswap64(board);
}

// A weight of 0..7 per byte (rank) or per bit column (file), split into bit planes: plane k
// holds the bits whose weight has bit k set. A weighted count is then three masks and shifts.
using WeightPlanes = std::array<std::uint64_t, 3>;

[[nodiscard]] constexpr WeightPlanes AddPlanes(WeightPlanes planes, int weight,
                                               std::uint64_t bits) {
    if (weight < 0 || weight > 7) {
        throw "a stock weight outside 0..7 does not fit the bit planes";  // fails the build
    }
    for (std::size_t k = 0; k < planes.size(); ++k) {
        if (((weight >> k) & 1) != 0) {
            planes[k] |= bits;
        }
    }
    return planes;
}

// Ranks 2..7 only, seen from that colour's own side (rank 1 is the low byte of its view).
[[nodiscard]] constexpr WeightPlanes OwnViewRankPlanes(bool forBlack) {
    WeightPlanes planes{};
    for (int rank = 2; rank <= 7; ++rank) {
        const int ownRank = forBlack ? 9 - rank : rank;
        planes = AddPlanes(planes, StockRankWeight(rank, forBlack), 0xFFULL << (8 * (ownRank - 1)));
    }
    return planes;
}

[[nodiscard]] constexpr WeightPlanes FilePlanes() {
    WeightPlanes planes{};
    for (int file = 0; file < 8; ++file) {
        planes = AddPlanes(planes, StockStackedPenalty(file), BitBoardUtils::HFile << (7 - file));
    }
    return planes;
}

constexpr WeightPlanes kWhiteRanks = OwnViewRankPlanes(false);
constexpr WeightPlanes kBlackRanks = OwnViewRankPlanes(true);
constexpr WeightPlanes kFiles = FilePlanes();

// The number of set bits of each byte, in that byte.
[[nodiscard]] inline Lanes CountsPerRank(Lanes x) {
    x -= (x >> 1) & Both(0x5555555555555555ULL);
    x = (x & Both(0x3333333333333333ULL)) + ((x >> 2) & Both(0x3333333333333333ULL));
    return (x + (x >> 4)) & Both(0x0F0F0F0F0F0F0F0FULL);
}

// Per byte: the byte's weight times its count, for counts up to 36 (7 x 36 fits a byte).
[[nodiscard]] inline Lanes WeighRanks(Lanes counts, Lanes p0, Lanes p1, Lanes p2) {
    return (counts & p0) + ((counts & p1) << 1) + ((counts & p2) << 2);
}

// Per byte: the summed weights of the files of its set bits (at most 8 x 7).
[[nodiscard]] inline Lanes WeighFiles(Lanes bits) {
    return CountsPerRank(bits & Both(kFiles[0])) + (CountsPerRank(bits & Both(kFiles[1])) << 1) +
           (CountsPerRank(bits & Both(kFiles[2])) << 2);
}

// The squares the enemy's pawns attack or can still walk through, toward the own side (the
// low bytes of the view), rank 1 excluded: an own pawn outside them is passed.
[[nodiscard]] inline Lanes EnemySpans(Lanes enemy) {
    constexpr std::uint64_t notFirst = ~BitBoardUtils::FirstRank;
    Lanes spans = ((enemy >> 8) | ((enemy >> 7) & Both(BitBoardUtils::NotHFile)) |
                   ((enemy >> 9) & Both(BitBoardUtils::NotAFile))) &
                  Both(notFirst);
    spans |= spans >> 8;
    spans |= spans >> 16;
    spans |= spans >> 32;
    return spans & Both(notFirst);
}

// The files holding two or more pawns, spread over every rank: ranks are folded pairwise,
// keeping per file whether one pawn and whether two were seen among the ranks folded so far.
[[nodiscard]] inline Lanes StackedColumns(Lanes pawns) {
    const Lanes one1 = pawns | (pawns >> 8);
    const Lanes two1 = pawns & (pawns >> 8);
    const Lanes one2 = one1 | (one1 >> 16);
    const Lanes two2 = two1 | (two1 >> 16) | (one1 & (one1 >> 16));
    Lanes columns = (two2 | (two2 >> 32) | (one2 & (one2 >> 32))) & Both(0xFF);
    columns |= columns << 8;
    columns |= columns << 16;
    return columns | (columns << 32);
}

// The eight bytes' sum into 16-bit fields (each at most 2 x 255).
[[nodiscard]] inline Lanes PairBytes(Lanes bytes) {
    return (bytes & Both(0x00FF00FF00FF00FFULL)) + ((bytes >> 8) & Both(0x00FF00FF00FF00FFULL));
}

[[nodiscard]] constexpr int FieldSum(std::uint64_t fields) {
    return static_cast<int>((fields * 0x0001000100010001ULL) >> 48);
}

}  // namespace

int StockPawnTerms(Bitboard white, Bitboard black, int passedWeight, bool favorMovingAhead) {
    const Lanes own{white, Mirror(black)};
    const Lanes enemy{black, Mirror(white)};
    const Lanes passed = own & ~EnemySpans(enemy);
    const Lanes passedCounts = CountsPerRank(passed);

    // Per byte, the stacked penalty is subtracted from a bias of 56 (its most), so that no byte
    // goes below 0; with the rank weights (at most 7 x 16) no byte exceeds 255.
    constexpr std::uint64_t kBias = 56;
    Lanes bytes = Both(kBias * BitBoardUtils::HFile) - WeighFiles(own & StackedColumns(own));
    if (favorMovingAhead) {
        // A passed pawn earns its rank weight twice: once as a pawn, once as a passer.
        const Lanes counts = CountsPerRank(own) + passedCounts;
        bytes += WeighRanks(counts, Lanes{kWhiteRanks[0], kBlackRanks[0]},
                            Lanes{kWhiteRanks[1], kBlackRanks[1]},
                            Lanes{kWhiteRanks[2], kBlackRanks[2]});
    }
    const Lanes shape = PairBytes(bytes);
    const Lanes passers = PairBytes(passedCounts);
    const int whiteTerms = FieldSum(shape[0]) + passedWeight * FieldSum(passers[0]);
    const int blackTerms = FieldSum(shape[1]) + passedWeight * FieldSum(passers[1]);
    return whiteTerms - blackTerms;  // the biases cancel
}

}  // namespace quorvane
