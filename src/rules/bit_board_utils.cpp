/*
 * Builds the span tables at compile time by shifting one seed per table through the 48 squares of
 * ranks 7 to 2, then copies them into the class's static arrays. The rest converts between
 * single-bit masks, square numbers and labels, and throws on input that names no square.
 */
#include "rules/bit_board_utils.h"

#include <stdexcept>

namespace quorvane {
namespace {

using U = BitBoardUtils;

struct FrontSpans {
    U::SpanTable white{};
    U::SpanTable black{};
};

struct AttackSpans {
    U::SpanTable aSideWhite{};
    U::SpanTable hSideWhite{};
    U::SpanTable aSideBlack{};
    U::SpanTable hSideBlack{};
};

// Walking a seed one bit walks it one square; the rank mask cuts what reaches the last rank,
// the file mask what wrapped onto the far file. Entries of ranks 1 and 8 stay 0.
constexpr FrontSpans GenerateFrontSpans() {
    FrontSpans spans;
    for (int k = 0; k < 48; ++k) {
        // For k = 8 the index is 47 (h3): the h3-h7 seed moves up to h4-h8, and the mask drops h8.
        spans.white[55 - k] = (U::FrontSpanH2 << k) & ~U::EighthRank;
        spans.black[8 + k] = (U::FrontSpanA7 >> k) & ~U::FirstRank;
    }
    return spans;
}

constexpr AttackSpans GenerateAttackSpans() {
    AttackSpans spans;
    for (int k = 0; k < 48; ++k) {
        // For k = 7 (h7) the b-file seed has wrapped to a1-a5; NotAFile and the rank mask leave 0.
        spans.hSideBlack[8 + k] = (U::HSideAttackSpanA7B >> k) & ~U::FirstRank & U::NotAFile;
        // This seed fits b7, which is k = 1, so one left shift first realigns it to a7 at k = 0.
        spans.aSideBlack[8 + k] = ((U::ASideAttackSpanB7B << 1) >> k) & ~U::FirstRank & U::NotHFile;
        spans.aSideWhite[55 - k] = (U::ASideAttackSpanH2W << k) & ~U::EighthRank & U::NotHFile;
        spans.hSideWhite[55 - k] =
            ((U::HSideAttackSpanG2W >> 1) << k) & ~U::EighthRank & U::NotAFile;
    }
    return spans;
}

constexpr FrontSpans kFrontSpans = GenerateFrontSpans();
constexpr AttackSpans kAttackSpans = GenerateAttackSpans();

}  // namespace

constinit const U::SpanTable BitBoardUtils::FrontSpansW = kFrontSpans.white;
constinit const U::SpanTable BitBoardUtils::FrontSpansB = kFrontSpans.black;
constinit const U::SpanTable BitBoardUtils::ASideAttackSpansW = kAttackSpans.aSideWhite;
constinit const U::SpanTable BitBoardUtils::HSideAttackSpansW = kAttackSpans.hSideWhite;
constinit const U::SpanTable BitBoardUtils::ASideAttackSpansB = kAttackSpans.aSideBlack;
constinit const U::SpanTable BitBoardUtils::HSideAttackSpansB = kAttackSpans.hSideBlack;

int BitBoardUtils::MaskToSquareNum(Bitboard mask) {
    // Zero is rejected here too; its 64 trailing zeros would otherwise give square -1.
    if (!std::has_single_bit(mask)) {
        throw std::out_of_range("Mask does not have exactly one bit set");
    }
    return 63 - std::countr_zero(mask);
}

std::string BitBoardUtils::GetLabel(int squareNum) {
    if (squareNum < 0 || squareNum > 63) {
        throw std::out_of_range("Invalid square number " + std::to_string(squareNum));
    }
    std::string label(FileNames[static_cast<std::size_t>(GetCol(squareNum))]);
    label += static_cast<char>('8' - GetRow(squareNum));
    return label;
}

int BitBoardUtils::GetSquareNumber(std::string_view label) {
    // The length test comes first because both characters are read below.
    if (label.size() == 2) {
        const int file = label[0] - 'a';
        const int row = '8' - label[1];
        if (file >= 0 && file < 8 && row >= 0 && row < 8) {
            // "e4" gives file 4 and row 4, hence 4 + 8 * 4 = 36.
            return file + 8 * row;
        }
    }
    throw std::invalid_argument("Invalid label " + std::string(label));
}

}  // namespace quorvane
