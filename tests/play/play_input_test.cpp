// A player's input beyond taps: dragging a pawn, the keyboard, and moves that a person can
// follow (the reply waits for the user's pawn to land).

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "play/board_overlay.h"
#include "play_fixture.h"

namespace quorvane {
namespace {

// Adds raw mouse events, key presses and keyboard focus to the fixture's taps. Positions are given
// in board coordinates, so a test can name squares while the events still go to the widget that
// was pressed.
class PlayInputTest : public PlayTest {
  protected:
    [[nodiscard]] QPoint Centre(const char* label) const {
        return board->SquareRect(Sq(label)).center();
    }

    // While the button is held every event goes to the pressed square, as Qt delivers them.
    void Mouse(Square& pressed, QEvent::Type type, QPoint boardPoint, Qt::MouseButtons held) {
        // The local point may lie outside the pressed square, even at negative coordinates; that
        // is how a drag over other squares looks to the widget holding the mouse.
        const QPoint local = pressed.mapFrom(board, boardPoint);
        QMouseEvent event(type, local, pressed.mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&pressed, &event);
    }

    // Plays a whole drag in four events: press, a short move to start it, a move to the target,
    // release. The release passes NoButton as held because Qt reports the buttons still down after
    // the event, while the changed button stays the left one.
    void Drag(const char* from, const char* to) {
        Square& pressed = At(from);
        Mouse(pressed, QEvent::MouseButtonPress, Centre(from), Qt::LeftButton);
        Mouse(pressed, QEvent::MouseMove, Centre(from) + QPoint(12, -12), Qt::LeftButton);
        // Must be read between the moves and the release, since the release ends the drag and
        // IsDragging would be false whether or not a pawn had been picked up.
        dragSeen = board->IsDragging();
        Mouse(pressed, QEvent::MouseMove, Centre(to), Qt::LeftButton);
        Mouse(pressed, QEvent::MouseButtonRelease, Centre(to), Qt::NoButton);
    }

    void Key(Qt::Key key) { QTest::keyClick(board, key); }

    // Gives the board focus as the Tab key would. The reason matters, because the board shows its
    // focus ring for keyboard focus and not for mouse focus.
    void FocusBoardWithTab() {
        page.activateWindow();
        QApplication::setActiveWindow(&page);
        // Calling setFocus on a widget that already has focus sends no new focus event, so without
        // this step the Tab reason could be lost.
        board->clearFocus();  // activating the window may have focused it already
        board->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(board->hasFocus());
    }

    // Result of the latest Drag only; each call overwrites it.
    bool dragSeen = false;
};

TEST_F(PlayInputTest, DraggingAPawnOntoATargetPlaysItWithoutASlide) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    Square& from = At("e2");
    Mouse(from, QEvent::MouseButtonPress, Centre("e2"), Qt::LeftButton);
    EXPECT_FALSE(game.moveSelected());  // a press alone is not yet a tap
    Mouse(from, QEvent::MouseMove, Centre("e2") + QPoint(0, -20), Qt::LeftButton);
    ASSERT_TRUE(board->IsDragging());
    // Starting the drag selects the pawn just as a tap would, which is why a failed drop can later
    // be finished with a tap.
    EXPECT_TRUE(game.moveSelected());
    EXPECT_EQ(board->selectedSquare(), Sq("e2"));
    EXPECT_EQ(from.picture(), from.squareSprite());  // the pawn is under the pointer now
    // The pointer is 9 right of and 14 above the centre of e4, yet the dragged picture must still
    // cover that centre.
    Mouse(from, QEvent::MouseMove, Centre("e4") + QPoint(9, -14), Qt::LeftButton);
    EXPECT_TRUE(board->overlay().DraggedRect()->contains(Centre("e4")));
    board->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/board_dragging.png"));
    Mouse(from, QEvent::MouseButtonRelease, Centre("e4"), Qt::NoButton);

    EXPECT_FALSE(board->IsDragging());
    ASSERT_EQ(game.history().size(), 1u);
    EXPECT_EQ(game.history()[0], Move(Sq("e2"), Sq("e4"), false));
    // The hand has already carried the pawn to e4, so the picture is there at once and no slide
    // may start from e2.
    EXPECT_FALSE(board->IsSliding());
    EXPECT_EQ(At("e4").picture(), At("e4").whitePawnSprite());
    EXPECT_FALSE(board->overlay().draggedPawn().has_value());
    EXPECT_TRUE(game.IsAIsTurn());
}

TEST_F(PlayInputTest, ReleasedAnywhereElseThePawnGoesBackAndStaysSelected) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    // Three ways to miss: e5 is too far for a first move, d3 is a diagonal step with nothing to
    // capture, and e2 is the pawn's own square. No new game is started in between, so the second
    // and third drags also pick up a pawn that is already selected.
    for (const char* elsewhere : {"e5", "d3", "e2"}) {
        SCOPED_TRACE(elsewhere);
        Drag("e2", elsewhere);
        EXPECT_TRUE(dragSeen);
        EXPECT_TRUE(game.history().empty());
        EXPECT_EQ(At("e2").picture(), At("e2").whitePawnSprite());
        EXPECT_TRUE(game.moveSelected());
        EXPECT_EQ(board->selectedSquare(), Sq("e2"));
        EXPECT_FALSE(board->IsDragging());
    }
    // After putting it back the two taps still play.
    TapSquare("e3");
    // One tap on e3 is enough, because e2 is still selected from the last drag.
    EXPECT_EQ(game.history().size(), 1u);
}

TEST_F(PlayInputTest, PawnsThatAreNotTheUsersCannotBePickedUp) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    // The user plays White here, so the black pawn on e7 must neither start a drag nor become
    // selected.
    Drag("e7", "e5");
    EXPECT_FALSE(dragSeen);
    EXPECT_FALSE(game.moveSelected());
    EXPECT_TRUE(At("e7").hasPawn());
    EXPECT_EQ(At("e7").picture(), At("e7").blackPawnSprite());
    Drag("c4", "c5");  // an empty square
    EXPECT_FALSE(dragSeen);
    EXPECT_TRUE(game.history().empty());
}

TEST_F(PlayInputTest, ArrowKeysFollowTheBoardsOrientation) {
    struct Case {
        bool playBlack;
        std::vector<Qt::Key> keys;
        const char* lands;
    };
    // Keys are directions on the screen. With White at the bottom, Left, Left, Down goes e2, d2,
    // c2, c1. For Black the board is turned, so Up leads from e7 to e6 and Right to d7. A step
    // over the edge is dropped: four times Right from e2 goes f2, g2, h2 and stays there.
    const Case cases[] = {
        {false, {}, "e2"},
        {false, {Qt::Key_Up}, "e3"},
        {false, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Down}, "c1"},
        {false, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, "h2"},  // edge
        {true, {}, "e7"},
        {true, {Qt::Key_Up}, "e6"},
        {true, {Qt::Key_Right}, "d7"},
        {true, {Qt::Key_Down, Qt::Key_Down}, "e8"},  // edge
    };
    FocusBoardWithTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.playBlack ? "Black " : "White ") << c.lands);
        // Each case counts its keys from the start square, e2 or e7, so a new game must put the
        // focus square back there even though the board keeps its focus throughout.
        game.NewGameInit(c.playBlack, Difficulty::DIFFICULTY_EASY);
        for (Qt::Key key : c.keys) {
            Key(key);
        }
        EXPECT_EQ(board->focusSquare(), Sq(c.lands));
        EXPECT_TRUE(board->focusRingShown());
        // The board's own state and what the overlay draws are held apart, so both are checked.
        EXPECT_EQ(board->overlay().focusRing(), Sq(c.lands));
    }
}

TEST_F(PlayInputTest, AWholeTurnByKeyboardAlone) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    FocusBoardWithTab();
    EXPECT_TRUE(board->focusRingShown());
    Key(Qt::Key_Return);  // e2
    EXPECT_EQ(board->selectedSquare(), Sq("e2"));
    // Moving the focus square must leave the selection on e2; otherwise Space on e4 would have no
    // pawn to move.
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    board->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/board_keyboard.png"));
    Key(Qt::Key_Space);  // e4
    ASSERT_EQ(game.history().size(), 1u);
    EXPECT_EQ(game.history()[0], Move(Sq("e2"), Sq("e4"), false));
    PlayFramesUntilUsersTurn();
    EXPECT_EQ(game.history().size(), 2u);
    ExpectBoardMatchesEngine();
}

TEST_F(PlayInputTest, TheFocusRingShowsOnlyAfterKeyboardUse) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    board->clearFocus();
    board->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(board->focusRingShown());
    // A key press turns the ring on even though focus came from the mouse.
    Key(Qt::Key_Left);
    EXPECT_TRUE(board->focusRingShown());
    Tap(At("a2"));  // the mouse takes over again
    EXPECT_FALSE(board->focusRingShown());
    EXPECT_FALSE(board->overlay().focusRing().has_value());
}

TEST_F(PlayInputTest, TheComputersReplyWaitsForTheUsersPawnToLand) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    double userMoveAt = 0.0;
    // A negative start value makes the time check below fail if no reply was ever recorded.
    double replyAt = -1.0;
    bool userPawnStillSliding = true;
    (void)game.HistoryChanged.Subscribe([&](Game&, const HistoryChangedEventArgs& e) {
        // The event may come without a played move, so the optional is tested first. The user is
        // White, so a black move is the reply.
        if (e.played && e.played->IsBlack) {
            replyAt = frames.loop.GameTime();
        }
    });
    userMoveAt = frames.loop.GameTime();
    TapSquare("e2");
    TapSquare("e4");
    ASSERT_TRUE(board->IsSliding());
    // Waits in real time without running a frame, so the user's pawn is still sliding when the
    // next frame drains the reply.
    WaitForComputerMove();
    frames.Frame();  // the reply is drained but held back
    EXPECT_EQ(game.history().size(), 1u);
    EXPECT_TRUE(game.IsAIsTurn());
    while (game.history().size() < 2) {
        // Sampled before each frame, so after the loop it tells whether the pawn was sliding just
        // before the frame that applied the reply. Sampled afterwards it would see the reply's own
        // slide.
        userPawnStillSliding = board->IsSliding();
        frames.Frame();
        // The limit is game time: the reply must come within one second of the user's move,
        // however slowly the test itself runs.
        ASSERT_LT(frames.loop.GameTime(), userMoveAt + 1.0) << "the reply never came";
    }
    EXPECT_GE(replyAt - userMoveAt, Board::kSlideSeconds);
    EXPECT_FALSE(userPawnStillSliding);
    const Move reply = game.history()[1];
    EXPECT_TRUE(board->IsSliding());  // now the reply slides, and flashes
    EXPECT_EQ(At(reply.To).tint(), kPulseTint);
    EXPECT_FALSE(game.IsAIsTurn());
    // Long enough for both slide and flash to end, after which the target square keeps the calmer
    // last-move tint.
    frames.Advance(0.7);
    EXPECT_EQ(At(reply.To).tint(), kLastMoveTint);
    EXPECT_EQ(At(reply.To).picture(), At(reply.To).blackPawnSprite());
}

}  // namespace
}  // namespace quorvane
