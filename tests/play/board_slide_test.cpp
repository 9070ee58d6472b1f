// The board's sliding moves, run by advancing the frame loop's manual clock.

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "play/board_overlay.h"
#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

int Sq(const char* label) {
    return BitBoardUtils::GetSquareNumber(label);
}

// Each square has its own pair of pawn pictures, so the expected one must be asked from the square
// the pawn stands on.
const QString& PawnPicture(const Square& square, bool black) {
    return black ? square.blackPawnSprite() : square.whitePawnSprite();
}

// Turns the slide on. Tests on the plain BoardTest fixture leave it alone and expect the final
// pictures right after MakeMove.
class BoardSlideTest : public BoardTest {
  protected:
    BoardSlideTest() { board.SetAnimationsEnabled(true); }
};

// Each kind of move: the squares hold the new position at once, the pictures show the old one
// until the pawn lands, and a taken pawn disappears only then.
TEST_F(BoardSlideTest, PicturesFollowThePawnOnlyWhenItLands) {
    struct Case {
        const char* name;
        Move move;
        int blackPawnBefore;  // -1: none placed
        int taken;            // square of the pawn taken, -1: none
    };
    const Case cases[] = {
        {"quiet double push", Move(Sq("e2"), Sq("e4"), false), -1, -1},
        {"capture", Move(Sq("e2"), Sq("d3"), false, MoveType::CAPTURE), Sq("d3"), Sq("d3")},
        {"en passant", Move(Sq("e5"), Sq("d6"), false, MoveType::ENPASSANT), Sq("d5"), Sq("d5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.NewGame(true);
        // The starting position has no white pawn on e5, so the one from e2 is put there by hand.
        if (c.move.Type == MoveType::ENPASSANT) {
            At(Sq("e2")).ClearPawn();
            At(Sq("e5")).SetPawn(false);
        }
        if (c.blackPawnBefore >= 0) {
            At(c.blackPawnBefore).SetPawn(true);
        }
        board.MakeMove(c.move);
        Square& to = At(c.move.To);
        ASSERT_TRUE(board.IsSliding());
        EXPECT_TRUE(to.hasPawn());
        EXPECT_FALSE(to.pawnColorBlack());
        EXPECT_FALSE(At(c.move.From).hasPawn());
        // The start square looks empty at once, because the overlay draws the travelling pawn.
        EXPECT_EQ(At(c.move.From).picture(), At(c.move.From).squareSprite());
        const bool toHeldAPawn = c.move.Type == MoveType::CAPTURE;
        // In a capture the target still shows the black pawn about to be taken. In en passant the
        // target was empty, and the pawn that lingers is the one on d5.
        EXPECT_EQ(to.picture(), toHeldAPawn ? to.blackPawnSprite() : to.squareSprite());
        if (c.move.Type == MoveType::ENPASSANT) {
            EXPECT_FALSE(At(c.taken).hasPawn());
            EXPECT_EQ(At(c.taken).picture(), At(c.taken).blackPawnSprite());
        }
        ASSERT_TRUE(board.overlay().slidingPawn().has_value());

        // White moves up the screen, where y gets smaller, so halfway the top edge lies above the
        // start square's and below the target's.
        frames.Advance(Board::kSlideSeconds / 2);
        ASSERT_TRUE(board.IsSliding());
        const QRectF halfway = *board.overlay().SlidingRect();
        const QRectF from = board.SquareRect(c.move.From);
        const QRectF target = board.SquareRect(c.move.To);
        EXPECT_LT(halfway.top(), from.top());
        EXPECT_GT(halfway.top(), target.top());

        // The extra 0.02 s carries the clock past the end of the slide, so frame rounding cannot
        // leave it unfinished.
        frames.Advance(Board::kSlideSeconds / 2 + 0.02);
        EXPECT_FALSE(board.IsSliding());
        EXPECT_FALSE(board.overlay().slidingPawn().has_value());
        EXPECT_EQ(to.picture(), PawnPicture(to, false));
        if (c.move.Type == MoveType::ENPASSANT) {
            EXPECT_EQ(At(c.taken).picture(), At(c.taken).squareSprite());
        }
    }
}

TEST_F(BoardSlideTest, NoSlideWhenTimeStandsStillOrAnimationIsOff) {
    // With game time stopped a slide could never progress, so the pawn has to appear on its target
    // immediately.
    frames.loop.SetTimeScale(0.0);
    frames.Frame();
    board.MakeMove(Move(Sq("e2"), Sq("e4"), false));
    EXPECT_FALSE(board.IsSliding());
    EXPECT_EQ(At(Sq("e4")).picture(), At(Sq("e4")).whitePawnSprite());

    frames.loop.SetTimeScale(1.0);
    frames.Frame();
    board.SetAnimationsEnabled(false);
    board.MakeMove(Move(Sq("d7"), Sq("d5"), true));
    EXPECT_FALSE(board.IsSliding());
    EXPECT_EQ(At(Sq("d5")).picture(), At(Sq("d5")).blackPawnSprite());
    // Neither move may leave a routine behind in the loop.
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST_F(BoardSlideTest, ANewMoveOrANewGameLandsTheSlidingPawnFirst) {
    board.MakeMove(Move(Sq("e2"), Sq("e4"), false));
    // The second move starts while the first pawn is still under way. That pawn lands at once, and
    // the single routine left belongs to the pawn from d7.
    board.MakeMove(Move(Sq("d7"), Sq("d5"), true));
    EXPECT_EQ(At(Sq("e4")).picture(), At(Sq("e4")).whitePawnSprite());
    EXPECT_EQ(board.overlay().slidingPawn()->from, Sq("d7"));
    EXPECT_EQ(frames.loop.RoutineCount(), 1u);

    // A new game also ends the slide from d7, and its starting position wins: d5 is bare and d7
    // has its black pawn again.
    board.NewGame(true);
    EXPECT_FALSE(board.IsSliding());
    EXPECT_EQ(At(Sq("d5")).picture(), At(Sq("d5")).squareSprite());
    EXPECT_EQ(At(Sq("d7")).picture(), At(Sq("d7")).blackPawnSprite());
    frames.Advance(0.3);  // the ended routine must not come back and repaint anything
    EXPECT_EQ(At(Sq("d5")).picture(), At(Sq("d5")).squareSprite());
}

TEST_F(BoardTest, UndoMoveRestoresEveryKindOfMove) {
    const Move capture(Sq("e4"), Sq("d5"), false, MoveType::CAPTURE);
    const Move enPassant(Sq("e5"), Sq("d6"), false, MoveType::ENPASSANT);
    const Move quiet(Sq("e2"), Sq("e4"), false);
    board.MakeMove(quiet);
    At(Sq("d5")).SetPawn(true);
    board.MakeMove(capture);
    // Moves are undone last first. The capture's type tells UndoMove to put a pawn back on d5, and
    // as White made the move, that pawn is black.
    board.UndoMove(capture);
    EXPECT_TRUE(At(Sq("d5")).hasPawn() && At(Sq("d5")).pawnColorBlack());
    EXPECT_TRUE(At(Sq("e4")).hasPawn() && !At(Sq("e4")).pawnColorBlack());
    board.UndoMove(quiet);
    EXPECT_TRUE(At(Sq("e2")).hasPawn());
    EXPECT_FALSE(At(Sq("e4")).hasPawn());

    // The black pawn restored to d5 above now serves as the one taken in passing: e5 to d6 removes
    // it, and the undo must bring it back although it stood beside the target square.
    At(Sq("e5")).SetPawn(false);
    board.MakeMove(enPassant);
    board.UndoMove(enPassant);
    EXPECT_TRUE(At(Sq("e5")).hasPawn());
    EXPECT_FALSE(At(Sq("d6")).hasPawn());
    EXPECT_TRUE(At(Sq("d5")).hasPawn() && At(Sq("d5")).pawnColorBlack());
}

TEST_F(BoardTest, StopPulsesEndsTheFlashWithoutItsFinalTint) {
    const Move move(Sq("d7"), Sq("d5"), true);
    board.MakeMove(move);
    board.HighlightSquaresForMove(move, true, true);
    ASSERT_EQ(At(Sq("d5")).tint(), kRed);
    // The order matters: the pulse is stopped before the tints are cleared. Clearing alone would
    // leave it running, and by 0.7 s it would have painted both squares green.
    board.StopPulses();
    board.HighlightSquaresForMove(move, false, false);
    frames.Advance(0.7);
    EXPECT_EQ(At(Sq("d5")).tint(), kWhite);
    EXPECT_EQ(At(Sq("d7")).tint(), kWhite);
}

TEST_F(BoardTest, SelectionRingMarksOneSquareAtATime) {
    // The selection is kept in two places, the ring on the overlay and a flag on the square, and
    // both must move together and vanish with a new game.
    board.ShowSelection(Sq("e2"));
    EXPECT_EQ(board.overlay().selectionRing(), Sq("e2"));
    EXPECT_TRUE(At(Sq("e2")).selected());
    board.ShowSelection(Sq("d2"));
    EXPECT_FALSE(At(Sq("e2")).selected());
    EXPECT_TRUE(At(Sq("d2")).selected());
    EXPECT_EQ(At(Sq("d2")).tint(), kWhite);  // the ring is not a tint
    board.NewGame(false);
    EXPECT_FALSE(board.overlay().selectionRing().has_value());
    EXPECT_FALSE(At(Sq("d2")).selected());
}

}  // namespace
}  // namespace quorvane
