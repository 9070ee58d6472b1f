/*
 * Checks the Move value and the EnPassant record that is updated from it. Squares are numbered
 * along the ranks from a8 = 0 to h1 = 63, so e2 is 52, e4 is 36 and a white push subtracts 8.
 * Several checks pin down what equality leaves out and what a cleared record still holds.
 */
#include "rules/move.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rules/en_passant.h"
#include "test_support.h"

namespace quorvane {
namespace {

TEST(MoveTest, LabelsShowColourSquaresAndCaptureMark) {
    EXPECT_EQ(Move(52, 36, false).ToString(), "W: e2-e4");
    EXPECT_EQ(Move(27, 36, true, MoveType::CAPTURE).ToString(), "B: d5xe4");
    EXPECT_EQ(Move(Sq("e5"), Sq("d6"), false, MoveType::ENPASSANT).ToString(), "W: e5xd6");
    EXPECT_EQ(Move(Sq("h7"), Sq("h6"), true).MakeLabel(), "B: h7-h6");
    // Squares off the board print as two question marks. The backslashes keep the literal from
    // holding a trigraph, which older C++ would turn into a tilde.
    EXPECT_EQ(Move(-1, 64, false).ToString(), "W: ?\?-?\?");
}

TEST(MoveTest, CopyOverwritesEveryFieldAndRebuildsTheLabel) {
    Move move(52, 44, false);
    move.copy(Move(27, 36, true, MoveType::CAPTURE));
    EXPECT_EQ(move.From, 27);
    EXPECT_EQ(move.To, 36);
    EXPECT_EQ(move.Type, MoveType::CAPTURE);
    EXPECT_TRUE(move.IsBlack);
    EXPECT_EQ(move.ToString(), "B: d5xe4");
}

// Colour and type are ignored, so a caller that must tell an en-passant capture from a quiet move
// has to compare Type as well.
TEST(MoveTest, EqualityComparesOnlyTheSquares) {
    const Move quiet(Sq("e5"), Sq("d6"), false);
    EXPECT_TRUE(quiet.Equals(Move(Sq("e5"), Sq("d6"), true, MoveType::ENPASSANT)));
    EXPECT_EQ(quiet, Move(Sq("e5"), Sq("d6"), false, MoveType::CAPTURE));
    EXPECT_FALSE(quiet.Equals(Move(Sq("e5"), Sq("f6"), false)));
    EXPECT_FALSE(quiet.Equals(Move(Sq("e4"), Sq("d6"), false)));
}

// An en-passant victim stands on the mover's starting rank and the target's file: e5xd6 takes d5,
// one rank behind the target. A plain capture takes on the target itself.
TEST(MoveTest, CaptureSquareOfEachKind) {
    EXPECT_EQ(Move(Sq("e5"), Sq("d6"), false, MoveType::ENPASSANT).GetCaptureSquare(), Sq("d5"));
    EXPECT_EQ(Move(Sq("d4"), Sq("e3"), true, MoveType::ENPASSANT).GetCaptureSquare(), Sq("e4"));
    EXPECT_EQ(Move(Sq("d5"), Sq("e4"), true, MoveType::CAPTURE).GetCaptureSquare(), Sq("e4"));
    EXPECT_TRUE(Move(1, 9, true).CapturedColorIsBlack() == false);
    EXPECT_TRUE(Move(52, 44, false).IsQuietMove());
    EXPECT_FALSE(Move(52, 43, false, MoveType::CAPTURE).IsQuietMove());
    try {
        (void)Move(52, 44, false).GetCaptureSquare();
        ADD_FAILURE() << "a quiet move has no capture square";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "Type is not CAPTURE or ENPASSANT");
    }
}

TEST(EnPassantTest, NewRecordsAndGetSquare) {
    const EnPassant none;
    EXPECT_FALSE(none.Available());
    EXPECT_EQ(none.GetMask(), 0U);
    try {
        (void)none.GetSquare();
        ADD_FAILURE() << "unavailable record gave a square";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "En pass unavailable. Check Available first.");
    }
    const EnPassant e3(Sq("e3"));
    EXPECT_TRUE(e3.Available());
    EXPECT_TRUE(e3.Available(Sq("e3")));
    EXPECT_FALSE(e3.Available(Sq("d3")));
    EXPECT_EQ(e3.GetSquare(), Sq("e3"));
    EXPECT_EQ(e3.GetMask(), Squares({"e3"}));
}

// The recorded square is midway: 52 to 36 gives 44. Any other push clears the record but leaves
// the mask, so users of GetMask must check Available first.
TEST(EnPassantTest, OnMoveRecordsThePassedOverSquareOfADoublePushOnly) {
    EnPassant ep;
    ep.OnMove(Move(52, 36, false));
    EXPECT_EQ(ep.GetSquare(), 44);
    ep.OnMove(Move(11, 27, true));
    EXPECT_EQ(ep.GetSquare(), 19);
    ep.OnMove(Move(36, 28, false));
    EXPECT_FALSE(ep.Available());
    EXPECT_EQ(ep.GetMask(), BitBoardUtils::GetMask(19)) << "a cleared record keeps its mask";
    EXPECT_FALSE(ep.Available(19));
}

TEST(EnPassantTest, EqualityIgnoresStaleSquaresOfUnavailableRecords) {
    EnPassant staleD6(Sq("d6"));
    staleD6.Clear();
    EnPassant staleE3(Sq("e3"));
    staleE3.Clear();
    EXPECT_TRUE(staleD6.Equals(staleE3));
    EXPECT_EQ(staleD6, EnPassant());
    EXPECT_FALSE(EnPassant(Sq("d6")).Equals(staleD6));
    EXPECT_EQ(EnPassant(Sq("d6")), EnPassant(Sq("d6")));
    EXPECT_FALSE(EnPassant(Sq("d6")) == EnPassant(Sq("e6")));
}

}  // namespace
}  // namespace quorvane
