/*
 * Pins down how squares, labels and bits map to each other, and checks the precomputed masks and
 * tables against slower constructions. Squares run from 0 at a8 along each rank to 63 at h1, and
 * the mask of a square is bit 63 - sq, so a8 is the highest bit and h1 the lowest. The later tests
 * build their expected values with GetMask, so they rest on the mapping tested first. NaiveSpan
 * rebuilds the span tables one square at a time.
 */
#include "rules/bit_board_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorvane {
namespace {

using U = BitBoardUtils;

TEST(BitBoardUtilsTest, LabelsOfCornersAndTheirInverse) {
    EXPECT_EQ(U::GetLabel(0), "a8");
    EXPECT_EQ(U::GetLabel(7), "h8");
    // Row 6 counted from the eighth rank, column 4: 6 * 8 + 4 = 52.
    EXPECT_EQ(U::GetLabel(52), "e2");
    EXPECT_EQ(U::GetLabel(56), "a1");
    EXPECT_EQ(U::GetLabel(63), "h1");
    for (int sq = 0; sq < 64; ++sq) {
        EXPECT_EQ(U::GetSquareNumber(U::GetLabel(sq)), sq);
        EXPECT_EQ(U::GetRow(sq) * 8 + U::GetCol(sq), sq);
    }
}

TEST(BitBoardUtilsTest, GetSquareNumberRejectsBadLabelsNamingThem) {
    // Upper case, ranks and files past the ends, wrong lengths and the empty label. The backtick
    // is the character just before 'a', and the colon comes just after '9'.
    for (const std::string label : {"E2", "e0", "e9", "i4", "e", "e22", "", "`1", "a:"}) {
        try {
            (void)U::GetSquareNumber(label);
            // Reached only if nothing was thrown; without it an accepted label would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << label;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid label " + label);
        }
    }
}

TEST(BitBoardUtilsTest, GetLabelRefusesSquaresOffTheBoard) {
    EXPECT_THROW((void)U::GetLabel(-1), std::out_of_range);
    EXPECT_THROW((void)U::GetLabel(64), std::out_of_range);
}

TEST(BitBoardUtilsTest, MasksRoundTripAndShiftCountWraps) {
    EXPECT_EQ(U::GetMask(0), Bitboard{1} << 63);
    EXPECT_EQ(U::GetMask(63), Bitboard{1});
    // Square 52 is bit 63 - 52 = 11.
    EXPECT_EQ(U::GetMask(52), U::SecondRank & U::EFile);
    for (int sq = 0; sq < 64; ++sq) {
        EXPECT_EQ(U::MaskToSquareNum(U::GetMask(sq)), sq);
    }
    // The shift count is taken modulo 64, so a square off the board gives the mask of some other
    // square instead of an error: 64 acts as 0 and -1 as 63. Unlike GetLabel, this gives the
    // caller no range check.
    EXPECT_EQ(U::GetMask(64), U::GetMask(0));
    EXPECT_EQ(U::GetMask(-1), U::GetMask(63));
}

// No bits, two bits and a full rank: none of them names a single square.
TEST(BitBoardUtilsTest, MaskToSquareNumRefusesAnythingButOneBit) {
    EXPECT_THROW((void)U::MaskToSquareNum(0), std::out_of_range);
    EXPECT_THROW((void)U::MaskToSquareNum(0b11), std::out_of_range);
    EXPECT_THROW((void)U::MaskToSquareNum(U::SecondRank), std::out_of_range);
}

TEST(BitBoardUtilsTest, MasksMatchTheirSquares) {
    EXPECT_EQ(U::FirstRank, U::GetMask(56) | U::GetMask(57) | U::GetMask(58) | U::GetMask(59) |
                                U::GetMask(60) | U::GetMask(61) | U::GetMask(62) | U::GetMask(63));
    Bitboard aFile = 0;
    Bitboard hFile = 0;
    for (int row = 0; row < 8; ++row) {
        aFile |= U::GetMask(row * 8);
        hFile |= U::GetMask(row * 8 + 7);
    }
    EXPECT_EQ(U::AFile, aFile);
    EXPECT_EQ(U::HFile, hFile);
    EXPECT_EQ(U::NotAFile, ~aFile);
    EXPECT_EQ(U::NotHFile, ~hFile);
    EXPECT_EQ(U::WhitePawnInitPos(), U::SecondRank);
    EXPECT_EQ(U::BlackPawnInitPos(), U::SeventhRank);
}

TEST(BitBoardUtilsTest, IsDoubleMoveLooksOnlyAtTheDistance) {
    EXPECT_TRUE(U::IsDoubleMove(52, 36));
    EXPECT_TRUE(U::IsDoubleMove(12, 28));
    // Square 0 is on no pawn's starting rank, yet a distance of 16 is enough. A caller has to
    // check the rank itself.
    EXPECT_TRUE(U::IsDoubleMove(0, 16));
    EXPECT_FALSE(U::IsDoubleMove(52, 44));
    EXPECT_FALSE(U::IsDoubleMove(52, 37));
}

TEST(BitBoardUtilsTest, PawnCountPerFile) {
    EXPECT_EQ(U::GetOwnPawnCountPerFile(U::SecondRank),
              (std::array<int, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(U::GetOwnPawnCountPerFile(U::AFile), (std::array<int, 8>{8, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(U::GetOwnPawnCountPerFile(0), (std::array<int, 8>{}));
    // Squares 52 and 44 both have column 4, so the e-file counts two, and 63 is column 7.
    EXPECT_EQ(U::GetOwnPawnCountPerFile(U::GetMask(52) | U::GetMask(44) | U::GetMask(63)),
              (std::array<int, 8>{0, 0, 0, 0, 2, 0, 0, 1}));
}

TEST(BitBoardUtilsTest, SetOperations) {
    EXPECT_EQ(U::EmptySquares(0, 0), ~Bitboard{0});
    EXPECT_EQ(U::EmptySquares(U::SecondRank, U::SeventhRank), ~(U::SecondRank | U::SeventhRank));
    EXPECT_EQ(U::AllPieces(U::AFile, U::HFile), U::AFile | U::HFile);
    // The mask comes first and the board second, here and in the calls below; both are the same
    // type, so swapped arguments would still compile.
    EXPECT_EQ(U::SetBit(U::GetMask(52), 0), U::GetMask(52));
    EXPECT_EQ(U::ClearBit(U::GetMask(52), U::SecondRank), U::SecondRank & ~U::GetMask(52));
    EXPECT_TRUE(U::Occupied(U::GetMask(52), U::SecondRank));
    EXPECT_FALSE(U::Occupied(U::GetMask(44), U::SecondRank));
    EXPECT_TRUE(U::IsOnSecondRank(U::GetMask(52)));
    EXPECT_TRUE(U::IsOnSeventhRank(U::GetMask(12)));
    EXPECT_TRUE(U::IsOnAFile(U::GetMask(8)));
    EXPECT_TRUE(U::IsOnHFile(U::GetMask(15)));
    EXPECT_FALSE(U::IsOnAFile(U::GetMask(15)));
}

// Squares strictly between the ranks of `from` and the far end (rank 7 or 2) on file `col`.
Bitboard NaiveSpan(int from, int col, bool black) {
    // A column of -1 or 8 is the missing neighbour of an edge file. Squares below 8 or above 55
    // lie on the outermost ranks and have an empty span.
    if (col < 0 || col > 7 || from < 8 || from > 55) {
        return 0;
    }
    Bitboard span = 0;
    const int step = black ? 1 : -1;
    // Rows 1 to 6 are ranks 7 to 2, and the start row itself is skipped. For Black on e4, which is
    // row 4, this gives rows 5 and 6, so e3 and e2.
    for (int row = U::GetRow(from) + step; row >= 1 && row <= 6; row += step) {
        span |= U::GetMask(row * 8 + col);
    }
    return span;
}

TEST(BitBoardUtilsTest, SpanTablesMatchASquareBySquareConstruction) {
    for (int sq = 0; sq < 64; ++sq) {
        const int col = U::GetCol(sq);
        SCOPED_TRACE(U::GetLabel(sq));
        EXPECT_EQ(U::FrontSpansW[sq], NaiveSpan(sq, col, false));
        EXPECT_EQ(U::ASideAttackSpansW[sq], NaiveSpan(sq, col - 1, false));
        EXPECT_EQ(U::HSideAttackSpansW[sq], NaiveSpan(sq, col + 1, false));
        EXPECT_EQ(U::FrontSpansB[sq], NaiveSpan(sq, col, true));
        EXPECT_EQ(U::ASideAttackSpansB[sq], NaiveSpan(sq, col - 1, true));
        EXPECT_EQ(U::HSideAttackSpansB[sq], NaiveSpan(sq, col + 1, true));
    }
}

TEST(BitBoardUtilsTest, SpanTableExamples) {
    const int e2 = U::GetSquareNumber("e2");
    // The squares e3 to e7 are bits 19, 27, 35, 43 and 51. The d-file lies one bit higher and the
    // f-file one bit lower, hence the digits 1 and 4 in the next two values.
    EXPECT_EQ(U::FrontSpansW[e2], 0x0008080808080000ULL);
    EXPECT_EQ(U::ASideAttackSpansW[e2], 0x0010101010100000ULL);
    EXPECT_EQ(U::HSideAttackSpansW[e2], 0x0004040404040000ULL);
    EXPECT_EQ(U::FrontSpansB[U::GetSquareNumber("e4")], 0x0000000000080800ULL);
    EXPECT_EQ(U::FrontSpansW[U::GetSquareNumber("e6")], U::GetMask(U::GetSquareNumber("e7")));
    // A pawn already on the last row the tables cover has nothing in front of it.
    EXPECT_EQ(U::FrontSpansW[U::GetSquareNumber("c7")], 0U);
    EXPECT_EQ(U::FrontSpansB[U::GetSquareNumber("c2")], 0U);
    EXPECT_EQ(U::ASideAttackSpansW[U::GetSquareNumber("a2")], 0U);
    EXPECT_EQ(U::HSideAttackSpansB[U::GetSquareNumber("h7")], 0U);
}

}  // namespace
}  // namespace quorvane
