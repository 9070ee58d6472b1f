/*
 * Checks the pawn move generator for both colours, from the single direction answers up to whole
 * move lists, the quick test for a move and the spans ahead of a pawn. Positions are given as
 * text, the side to move selects the PawnMove instance, and the lists are compared as labels in
 * exact order, so a change in generation order fails here even when the set of moves is right.
 */
#include "rules/pawn_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "rules/black_pawn_move.h"
#include "rules/position_text.h"
#include "rules/white_pawn_move.h"
#include "test_support.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

// A label shows colour, squares and the capture mark, but an en-passant capture reads like a plain
// one; tests that care check Type as well.
std::vector<std::string> Labels(const std::vector<Move>& moves) {
    std::vector<std::string> labels;
    for (const Move& move : moves) {
        labels.push_back(move.ToString());
    }
    return labels;
}

std::vector<Move> AllMoves(std::string_view position) {
    const BoardState s = ParsePosition(position);
    return PawnMove::Instance(s.BlacksTurn).GetAllMoves(s.WhitePawns, s.BlackPawns, s.EP);
}

TEST(PawnMoveTest, InstancesAnswerForTheirColour) {
    const PawnMove& white = PawnMove::Instance(false);
    const PawnMove& black = PawnMove::Instance(true);
    EXPECT_FALSE(white.IsBlack());
    EXPECT_TRUE(black.IsBlack());
    EXPECT_EQ(&white, &PawnMove::Instance(false));
    EXPECT_NE(dynamic_cast<const WhitePawnMove*>(&white), nullptr);
    EXPECT_NE(dynamic_cast<const BlackPawnMove*>(&black), nullptr);
}

// The direction table, checked through the virtual interface from e4 (36).
TEST(PawnMoveTest, DirectionAnswers) {
    // The a-side and h-side are the board's, not the mover's left and right: the a-side diagonal
    // from e4 is d5 for White and d3 for Black.
    const PawnMove& w = PawnMove::Instance(false);
    const PawnMove& b = PawnMove::Instance(true);
    const Bitboard e4 = U::GetMask(36);
    EXPECT_EQ(w.GetSingleMoveBits(e4), Squares({"e5"}));
    EXPECT_EQ(b.GetSingleMoveBits(e4), Squares({"e3"}));
    // This is a bare shift by two ranks. It answers for e4 too, so the initial rank has to be
    // checked elsewhere.
    EXPECT_EQ(w.GetDoubleMoveBits(e4), Squares({"e6"}));
    EXPECT_EQ(b.GetDoubleMoveBits(e4), Squares({"e2"}));
    EXPECT_EQ(w.GetADiagonalBits(e4), Squares({"d5"}));
    EXPECT_EQ(w.GetHDiagonalBits(e4), Squares({"f5"}));
    EXPECT_EQ(b.GetADiagonalBits(e4), Squares({"d3"}));
    EXPECT_EQ(b.GetHDiagonalBits(e4), Squares({"f3"}));
    // The behind functions go from a target back to the pawn that attacks it, here from d5 to e4.
    EXPECT_EQ(w.GetADiagonalBehind(Sq("d5")), 36);
    EXPECT_EQ(w.GetHDiagonalBehind(Sq("f5")), 36);
    EXPECT_EQ(b.GetADiagonalBehind(Sq("d3")), 36);
    EXPECT_EQ(b.GetHDiagonalBehind(Sq("f3")), 36);
    EXPECT_EQ(w.GetADiagonalSquare(36), Sq("d5"));
    EXPECT_EQ(w.GetHDiagonalSquare(36), Sq("f5"));
    EXPECT_EQ(b.GetADiagonalSquare(36), Sq("d3"));
    EXPECT_EQ(b.GetHDiagonalSquare(36), Sq("f3"));
    EXPECT_EQ(w.GetSquareAhead(36), Sq("e5"));
    EXPECT_EQ(w.GetSquareBehind(36), Sq("e3"));
    EXPECT_EQ(b.GetSquareAhead(36), Sq("e3"));
    EXPECT_EQ(b.GetSquareBehind(36), Sq("e5"));
    EXPECT_EQ(w.GetTwoSquaresAhead(36), Sq("e6"));
    EXPECT_EQ(w.GetTwoSquaresBehind(36), Sq("e2"));
    EXPECT_EQ(b.GetTwoSquaresAhead(36), Sq("e2"));
    EXPECT_EQ(b.GetTwoSquaresBehind(36), Sq("e6"));
    EXPECT_TRUE(w.IsOnInitialRank(Squares({"a2"})));
    EXPECT_FALSE(w.IsOnInitialRank(Squares({"a7"})));
    EXPECT_TRUE(b.IsOnInitialRank(Squares({"a7"})));
    EXPECT_EQ(w.GetLastRankBits(), U::EighthRank);
    EXPECT_EQ(b.GetLastRankBits(), U::FirstRank);
    EXPECT_EQ(w.GetDoublePushRankBits(), U::FourthRank);
    EXPECT_EQ(b.GetDoublePushRankBits(), U::FifthRank);
}

// Single pushes come before double pushes, and within each group the targets run from the highest
// square number down: h3 is 47, a3 is 40. Black's list runs the same way, from h6 (23) to a6 (16),
// rather than mirrored.
TEST(PawnMoveTest, StartListsAreInTheSearchOrder) {
    EXPECT_EQ(Labels(AllMoves(kStartPosition)),
              (std::vector<std::string>{"W: h2-h3", "W: g2-g3", "W: f2-f3", "W: e2-e3", "W: d2-d3",
                                        "W: c2-c3", "W: b2-b3", "W: a2-a3", "W: h2-h4", "W: g2-g4",
                                        "W: f2-f4", "W: e2-e4", "W: d2-d4", "W: c2-c4", "W: b2-b4",
                                        "W: a2-a4"}));
    const std::vector<Move> black = AllMoves("8/pppppppp/8/8/8/8/PPPPPPPP/8 b -");
    ASSERT_EQ(black.size(), 16U);
    EXPECT_EQ(black.front().ToString(), "B: h7-h6");
    EXPECT_EQ(black[7].ToString(), "B: a7-a6");
    EXPECT_EQ(black[8].ToString(), "B: h7-h5");
    EXPECT_EQ(black.back().ToString(), "B: a7-a5");
    for (const Move& move : black) {
        EXPECT_EQ(move.Type, MoveType::QUIET);
        EXPECT_TRUE(move.IsBlack);
    }
}

TEST(PawnMoveTest, GroupsThenTargetsFromH1Upward) {
    // Single pushes (rank 3 first, then up; h-file first within a rank), the double push,
    // a-side captures, h-side captures.
    const std::vector<Move> moves = AllMoves("8/8/2p1p3/1P1P4/P5p1/7P/2P5/8 w -");
    // c6 is the target of two pawns, yet its captures are not neighbours: d5xc6 is an a-side
    // capture and closes that group, while b5xc6 is an h-side capture and comes after d5xe6.
    EXPECT_EQ(Labels(moves), (std::vector<std::string>{
                                 "W: c2-c3", "W: h3-h4", "W: a4-a5", "W: d5-d6", "W: b5-b6",
                                 "W: c2-c4", "W: h3xg4", "W: d5xc6", "W: d5xe6", "W: b5xc6"}));
}

TEST(PawnMoveTest, BlockedPawnsHaveNoPush) {
    // e2 is blocked directly; d2 has only its double-push square taken.
    const std::vector<Move> moves = AllMoves("8/8/8/8/3p4/4p3/3PP3/8 w -");
    // e4 is empty, so only the pawn on e3 stops e2-e4: a double push needs both squares free.
    EXPECT_EQ(Labels(moves), (std::vector<std::string>{"W: d2-d3", "W: d2xe3"}));
}

TEST(PawnMoveTest, CapturesNeverWrapAcrossTheEdge) {
    struct Case {
        const char* position;
        std::vector<std::string> labels;
    };
    // A capture shifts White's square by -9 or -7 and Black's by +7 or +9. Unmasked, a4 (32) would
    // give 32 - 9 = 23, which is h6, and h5 (31) would give 31 + 9 = 40, which is a3. The wrapped
    // square holds an enemy pawn in the first four rows, so a missing edge mask would show as an
    // extra capture.
    const Case cases[] = {
        {"8/8/7p/8/P7/8/8/8 w -", {"W: a4-a5"}},               // a4 would wrap onto h6
        {"8/8/8/8/p6P/8/8/8 w -", {"W: h4-h5"}},               // h4 would wrap onto a4
        {"8/8/8/p6P/8/8/8/8 b -", {"B: a5-a4"}},               // a5 would wrap onto h5
        {"8/8/8/7p/8/P7/8/8 b -", {"B: h5-h4"}},               // h5 would wrap onto a3
        {"8/8/8/p7/1P6/8/8/8 b -", {"B: a5-a4", "B: a5xb4"}},  // a real capture still works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(Labels(AllMoves(c.position)), c.labels);
    }
}

TEST(PawnMoveTest, EnPassantIsAnASideCaptureWhileAvailable) {
    BoardState s = ParsePosition("8/8/8/3pP3/8/8/8/8 w d6");
    const std::vector<Move> moves = WhitePawnMove().GetAllMoves(s.WhitePawns, s.BlackPawns, s.EP);
    ASSERT_EQ(Labels(moves), (std::vector<std::string>{"W: e5-e6", "W: e5xd6"}));
    EXPECT_EQ(moves[1].Type, MoveType::ENPASSANT);
    EXPECT_EQ(moves[1].GetCaptureSquare(), Sq("d5"));

    // Only the record changes; the pawns stay as they were. The single push clears it but its mask
    // still names d6, so the capture disappears only if the generator asks Available.
    s.EP.OnMove(Move(Sq("h7"), Sq("h6"), true));
    EXPECT_EQ(Labels(WhitePawnMove().GetAllMoves(s.WhitePawns, s.BlackPawns, s.EP)),
              (std::vector<std::string>{"W: e5-e6"}));

    const BoardState black = ParsePosition("8/8/8/8/3Pp3/8/8/8 b d3");
    const std::vector<Move> reply =
        BlackPawnMove().GetAllMoves(black.WhitePawns, black.BlackPawns, black.EP);
    ASSERT_EQ(Labels(reply), (std::vector<std::string>{"B: e4-e3", "B: e4xd3"}));
    EXPECT_EQ(reply[1].Type, MoveType::ENPASSANT);
}

TEST(PawnMoveTest, StepsAppendToTheGivenList) {
    const PawnMove& white = PawnMove::Instance(false);
    const Bitboard my = Squares({"e2", "a2"});
    const Bitboard other = Squares({"a3", "f3"});
    std::vector<Move> moves;
    // a2 is blocked by a3, so only e3 is returned. The double-push step below starts from this set
    // and is not given the pawns, so a pawn stopped on its first step cannot take a second.
    const Bitboard single = white.SinglePushTargets(my, U::EmptySquares(my, other), moves);
    EXPECT_EQ(single, Squares({"e3"}));
    white.DoublePushTargets(U::EmptySquares(my, other), single, moves);
    white.CaptureTargetsASide(my, other, EnPassant(), moves);
    white.CaptureTargetsHSide(my, other, EnPassant(), moves);
    EXPECT_EQ(Labels(moves), (std::vector<std::string>{"W: e2-e3", "W: e2-e4", "W: e2xf3"}));
}

// One pawn's moves keep the group order of the full list: single push, double push, a-side
// capture, h-side capture. In the f6 row e6 blocks the push, and d5 cannot be taken because it
// stands beside e5, not diagonally ahead.
TEST(PawnMoveTest, GetMovesOfOnePawnInItsOrder) {
    struct Case {
        const char* position;
        const char* square;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"8/8/8/8/8/3p1p2/4P3/8 w -", "e2", {"W: e2-e3", "W: e2-e4", "W: e2xd3", "W: e2xf3"}},
        {"8/8/8/3pPp2/8/8/8/8 w d6", "e5", {"W: e5-e6", "W: e5xd6"}},
        {"8/8/4p3/3pPp2/8/8/8/8 w f6", "e5", {"W: e5xf6"}},
        {"8/8/8/8/4p3/4P3/8/8 w -", "e3", {}},
        {"8/p7/1P6/8/8/8/8/8 b -", "a7", {"B: a7-a6", "B: a7-a5", "B: a7xb6"}},
        {"8/8/8/8/4pP2/8/8/8 b f3", "e4", {"B: e4-e3", "B: e4xf3"}},
        {"8/8/8/8/8/1p6/P7/8 w -", "a2", {"W: a2-a3", "W: a2-a4", "W: a2xb3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.square);
        const BoardState s = ParsePosition(c.position);
        const std::vector<Move> moves =
            PawnMove::Instance(s.BlacksTurn)
                .GetMoves(Sq(c.square), s.WhitePawns, s.BlackPawns, s.EP);
        EXPECT_EQ(Labels(moves), c.labels);
    }
}

TEST(PawnMoveTest, GetMovesOnASquareWithoutOwnPawnLogsAndReturnsNothing) {
    const BoardState s;
    // An empty square, an enemy pawn and two numbers off the board all get the same answer: an
    // empty list and an Info line, no exception.
    for (const int square : {Sq("e4"), Sq("e7"), -3, 64}) {
        log::CaptureSink capture;
        EXPECT_TRUE(
            PawnMove::Instance(false).GetMoves(square, s.WhitePawns, s.BlackPawns, s.EP).empty());
        EXPECT_TRUE(capture.Contains(log::Level::Info, "No piece of this color on this square"))
            << square;
    }
}

TEST(PawnMoveTest, MovesAvailableAgreesWithTheMoveList) {
    struct Case {
        const char* position;
        bool available;
    };
    // The last two rows have the same pawns. e6 blocks e5 in both, so the d6 record alone decides
    // whether White has a move.
    const Case cases[] = {
        {"8/8/8/p1p1p1p1/P1P1P1P1/8/8/8 w -", false},  // all blocked
        {"8/8/8/p1p1p1p1/P1P1P1P1/8/8/8 b -", false},
        {"8/8/8/pp6/PP6/8/8/8 w -", true},  // blocked, but a4xb5 and b4xa5
        {"8/8/8/8/8/8/8/8 w -", false},
        {"8/8/4p3/3pP3/8/8/8/8 w d6", true},  // only the en-passant capture
        {"8/8/4p3/3pP3/8/8/8/8 w -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const BoardState s = ParsePosition(c.position);
        const PawnMove& side = PawnMove::Instance(s.BlacksTurn);
        EXPECT_EQ(side.MovesAvailable(s.WhitePawns, s.BlackPawns, s.EP), c.available);
        EXPECT_EQ(!side.GetAllMoves(s.WhitePawns, s.BlackPawns, s.EP).empty(), c.available);
    }
}

// MovesAvailable does not ask whose push left the record. c2 and d4 are both blocked, so d3 is
// White's only reason for a yes, and without the record the answer turns to no.
TEST(PawnMoveTest, AnAvailableEnPassantSquareCountsForEitherColour) {
    // White has just played d2-d4; White's own c2 pawn "attacks" the passed-over square d3.
    const BoardState s(Squares({"c2", "d4"}), Squares({"c3", "d5"}), EnPassant(Sq("d3")), true);
    EXPECT_TRUE(PawnMove::Instance(false).MovesAvailable(s.WhitePawns, s.BlackPawns, s.EP));
    const BoardState noEp(s.WhitePawns, s.BlackPawns, true);
    EXPECT_FALSE(
        PawnMove::Instance(false).MovesAvailable(noEp.WhitePawns, noEp.BlackPawns, noEp.EP));
}

TEST(PawnMoveTest, FrontAndAttackSpans) {
    const PawnMove& w = PawnMove::Instance(false);
    const PawnMove& b = PawnMove::Instance(true);
    const int e2 = Sq("e2");
    const Bitboard fromE2 = w.GetFrontAndAttackSpans(U::GetMask(e2));
    // The spans stop short of the last rank: e2 covers ranks 3 to 7 on the d, e and f files, 5 x 3
    // = 15 squares. A pawn on c7 has only rank 8 ahead and gets none.
    EXPECT_EQ(U::CountOnes(fromE2), 15);
    EXPECT_EQ(fromE2, U::FrontSpansW[e2] | U::ASideAttackSpansW[e2] | U::HSideAttackSpansW[e2]);
    EXPECT_EQ(w.GetFrontAndAttackSpans(Squares({"c7"})), 0U);
    const int e7 = Sq("e7");
    const Bitboard fromE7 = b.GetFrontAndAttackSpans(U::GetMask(e7));
    EXPECT_EQ(U::CountOnes(fromE7), 15);
    EXPECT_EQ(fromE7, U::FrontSpansB[e7] | U::ASideAttackSpansB[e7] | U::HSideAttackSpansB[e7]);
    // A set is the union of its pawns, with no wrap from the a- or h-file.
    const Bitboard edge = w.GetFrontAndAttackSpans(Squares({"a5", "h3"}));
    // a5 adds 2 files x 2 ranks and h3 adds 2 x 4, so 12 squares; a wrap would put squares on the
    // far edge file.
    EXPECT_EQ(edge,
              Squares({"a6", "a7", "b6", "b7", "h4", "h5", "h6", "h7", "g4", "g5", "g6", "g7"}));
}

}  // namespace
}  // namespace quorvane
