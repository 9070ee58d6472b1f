#pragma once
// Board geometry on 64-bit words. Square 0 is a8, 7 is h8, 56 is a1, 63 is h1; the mask of
// square n is bit (63 - n), so rank 1 is the low byte and the a-file the high bit of each byte.
// One rank toward rank 8 is a left shift by 8, one file toward the a-file a left shift by 1.
//
// Everything here is a compile-time constant or a pure function; the span tables are built at
// compile time, so they are ready (and immutable) before any thread can read them.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

using Bitboard = std::uint64_t;

class BitBoardUtils {
  public:
    static constexpr Bitboard FirstRank = 0x00000000000000FFULL;
    static constexpr Bitboard SecondRank = 0x000000000000FF00ULL;
    static constexpr Bitboard FourthRank = 0x00000000FF000000ULL;
    static constexpr Bitboard FifthRank = 0x000000FF00000000ULL;
    static constexpr Bitboard SeventhRank = 0x00FF000000000000ULL;
    static constexpr Bitboard EighthRank = 0xFF00000000000000ULL;

    static constexpr Bitboard AFile = 0x8080808080808080ULL;
    static constexpr Bitboard BFile = 0x4040404040404040ULL;
    static constexpr Bitboard CFile = 0x2020202020202020ULL;
    static constexpr Bitboard DFile = 0x1010101010101010ULL;
    static constexpr Bitboard EFile = 0x0808080808080808ULL;
    static constexpr Bitboard FFile = 0x0404040404040404ULL;
    static constexpr Bitboard GFile = 0x0202020202020202ULL;
    static constexpr Bitboard HFile = 0x0101010101010101ULL;
    static constexpr Bitboard NotAFile = 0x7F7F7F7F7F7F7F7FULL;
    static constexpr Bitboard NotHFile = 0xFEFEFEFEFEFEFEFEULL;

    // Seeds of the span tables: each is walked across the board one bit at a time.
    static constexpr Bitboard FrontSpanH2 = 0x0001010101010000ULL;
    static constexpr Bitboard FrontSpanA7 = 0x0000808080808000ULL;
    static constexpr Bitboard ASideAttackSpanH2W = 0x0002020202020000ULL;
    static constexpr Bitboard HSideAttackSpanG2W = 0x0001010101010000ULL;
    static constexpr Bitboard ASideAttackSpanB7B = 0x0000808080808000ULL;
    static constexpr Bitboard HSideAttackSpanA7B = 0x0000404040404000ULL;

    using SpanTable = std::array<Bitboard, 64>;

    // Indexed by square number. A white span runs up to rank 7, a black one down to rank 2;
    // entries of rank-1 and rank-8 squares are 0, and no span wraps onto the far file.
    // Constant-initialised, so they are complete before any code (or thread) can read them.
    static const SpanTable FrontSpansW;
    static const SpanTable FrontSpansB;
    static const SpanTable ASideAttackSpansW;
    static const SpanTable HSideAttackSpansW;
    static const SpanTable ASideAttackSpansB;
    static const SpanTable HSideAttackSpansB;

    // The shift count is taken modulo 64, so any int gives a single-bit mask.
    [[nodiscard]] static constexpr Bitboard GetMask(int squareNum) {
        return Bitboard{1} << ((63U - static_cast<unsigned>(squareNum)) & 63U);
    }

    // Throws std::out_of_range unless exactly one bit is set.
    [[nodiscard]] static int MaskToSquareNum(Bitboard mask);

    [[nodiscard]] static constexpr int GetRow(int squareNum) { return squareNum / 8; }
    [[nodiscard]] static constexpr int GetCol(int squareNum) { return squareNum % 8; }

    // "a8" for 0, "h1" for 63. Throws std::out_of_range for a number outside 0..63.
    [[nodiscard]] static std::string GetLabel(int squareNum);

    // Inverse of GetLabel; only "a".."h" followed by "1".."8" pass.
    // Throws std::invalid_argument("Invalid label " + label) otherwise.
    [[nodiscard]] static int GetSquareNumber(std::string_view label);

    // Without a population-count instruction std::popcount becomes a library call; the
    // bit-parallel sum is inline and several times cheaper on the move-generation path.
    [[nodiscard]] static constexpr int CountOnes(Bitboard mask) {
#if defined(__POPCNT__) || defined(__aarch64__)
        return std::popcount(mask);
#else
        mask -= (mask >> 1) & 0x5555555555555555ULL;
        mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
        mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((mask * 0x0101010101010101ULL) >> 56);
#endif
    }

    // Bits per file, a-file first. Each file's bits are moved to the low bit of their byte and
    // summed into the top byte by one multiplication (at most 8, so no byte overflows).
    [[nodiscard]] static constexpr std::array<int, 8> GetOwnPawnCountPerFile(Bitboard pawns) {
        constexpr Bitboard lowBitOfEachByte = HFile;
        std::array<int, 8> counts{};
        for (int file = 0; file < 8; ++file) {
            const Bitboard onFile = (pawns >> (7 - file)) & lowBitOfEachByte;
            counts[static_cast<std::size_t>(file)] =
                static_cast<int>((onFile * lowBitOfEachByte) >> 56);
        }
        return counts;
    }

    [[nodiscard]] static constexpr Bitboard WhitePawnInitPos() {
        return SecondRank;
    }
    [[nodiscard]] static constexpr Bitboard BlackPawnInitPos() {
        return SeventhRank;
    }

    [[nodiscard]] static constexpr bool Occupied(Bitboard squareMask, Bitboard board) {
        return (squareMask & board) != 0;
    }
    [[nodiscard]] static constexpr Bitboard AllPieces(Bitboard first, Bitboard second) {
        return first | second;
    }
    [[nodiscard]] static constexpr Bitboard EmptySquares(Bitboard first, Bitboard second) {
        return ~(first | second);
    }
    [[nodiscard]] static constexpr Bitboard ClearBit(Bitboard bitMask, Bitboard board) {
        return board & ~bitMask;
    }
    [[nodiscard]] static constexpr Bitboard SetBit(Bitboard bitMask, Bitboard board) {
        return board | bitMask;
    }

    [[nodiscard]] static constexpr bool IsOnSecondRank(Bitboard m) {
        return (m & SecondRank) != 0;
    }
    [[nodiscard]] static constexpr bool IsOnSeventhRank(Bitboard m) {
        return (m & SeventhRank) != 0;
    }
    [[nodiscard]] static constexpr bool IsOnAFile(Bitboard m) {
        return (m & AFile) != 0;
    }
    [[nodiscard]] static constexpr bool IsOnHFile(Bitboard m) {
        return (m & HFile) != 0;
    }

    // Looks at the distance only: any two squares 16 apart.
    [[nodiscard]] static constexpr bool IsDoubleMove(int fromSqNum, int toSqNum) {
        return fromSqNum - toSqNum == 16 || toSqNum - fromSqNum == 16;
    }

  private:
    static constexpr std::array<std::string_view, 8> FileNames = {"a", "b", "c", "d",
                                                                  "e", "f", "g", "h"};
};

}  // namespace quorvane
