// What a screen reader hears, asked through QAccessible as assistive technology would.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <vector>

#include "platform/memory_settings_store.h"
#include "play/move_list_view.h"
#include "play/result_panel.h"
#include "play/sound_cues.h"
#include "play/volume_control.h"
#include "play_fixture.h"

namespace quorvane {
namespace {

// An object without an interface gives a readable placeholder, so the comparison fails with a
// clear text instead of the test crashing on a null pointer.
QString SpokenName(QObject& object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&object);
    return face != nullptr ? face->text(QAccessible::Name) : QString("<no interface>");
}

// Gets a square's name from a throwaway move that starts and ends on it: the two characters at
// index 3 of the move's label are its destination. They are copied into the QString before the
// temporary label goes away.
QString Label(int square) {
    return QString::fromLatin1(Move(square, square, false).Label().substr(3, 2).data(), 2);
}

using AccessibilityTest = PlayTest;

TEST_F(AccessibilityTest, EverySquareSaysWhatASightedPlayerSees) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    EXPECT_EQ(SpokenName(At("e2")), "e2, white pawn");
    EXPECT_EQ(SpokenName(At("d7")), "d7, black pawn");
    EXPECT_EQ(SpokenName(At("e4")), "e4, empty");

    TapSquare("e2");
    EXPECT_EQ(SpokenName(At("e2")), "e2, white pawn, selected");
    EXPECT_EQ(SpokenName(At("e3")), "e3, empty, possible move");
    EXPECT_EQ(SpokenName(At("e4")), "e4, empty, possible move");

    // Playing the move ends the selection, so e3 loses its "possible move" while both ends of the
    // move gain "last move".
    TapSquare("e4");
    EXPECT_EQ(SpokenName(At("e2")), "e2, empty, last move");
    EXPECT_EQ(SpokenName(At("e4")), "e4, white pawn, last move");
    EXPECT_EQ(SpokenName(At("e3")), "e3, empty");
    PlayFramesUntilUsersTurn();
    // Entry 0 of the history is the user's e2-e4, so entry 1 is the reply. Which pawn answers is
    // not fixed, so the expected names are built from the move itself.
    const Move reply = game.history()[1];
    EXPECT_EQ(SpokenName(At(reply.To)), Label(reply.To) + ", black pawn, last move");
    EXPECT_EQ(SpokenName(At("e4")), "e4, white pawn");  // no longer the last move
    frames.Advance(0.7);  // the flash's gaps do not change what is said
    EXPECT_EQ(SpokenName(At(reply.From)), Label(reply.From) + ", empty, last move");
}

TEST_F(AccessibilityTest, ControlsHaveNamesAndTheResultIsAnnounced) {
    MemorySettingsStore settings;
    SoundCues cues(&settings);
    VolumeControl volume(cues);
    MoveListView moves;
    EXPECT_EQ(SpokenName(*board), "Board");
    EXPECT_EQ(SpokenName(volume.muteBox()), "Mute sounds");
    EXPECT_EQ(SpokenName(volume.volumeSlider()), "Sound volume");
    EXPECT_EQ(SpokenName(moves), "Moves");

    // The result panel is an alert, which screen readers read out when it appears.
    ResultPanel panel(*board);
    // The first sentence is the text passed in here; the second follows from the winner and the
    // win method, so a white win by elimination names the black pawns.
    panel.ShowResult(GameFinishedEventArgs(Engine::RESULT_WHITE_WINS, "You won!", false,
                                           Difficulty::DIFFICULTY_HARD,
                                           Engine::WinMethod::ELIMINATION));
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), QAccessible::AlertMessage);
    EXPECT_FALSE(result->state().invisible);
    EXPECT_EQ(SpokenName(panel), "You won! All black pawns captured.");
}

TEST_F(AccessibilityTest, TheSquareUnderTheKeyboardIsTheBoardsFocusedChild) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    // Dropping the focus first makes the next call a real focus change that carries the Tab
    // reason.
    board->clearFocus();
    board->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(board);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->focusChild(), nullptr);
    EXPECT_EQ(face->focusChild()->text(QAccessible::Name), "e2, white pawn");
    // The same interface is asked again after the key press, so it has to look up the focused
    // square each time. Nothing is selected, hence no "possible move" on e3.
    QTest::keyClick(board, Qt::Key_Up);
    EXPECT_EQ(face->focusChild()->text(QAccessible::Name), "e3, empty");
    EXPECT_EQ(face->focusChild()->object(), &At("e3"));
}

}  // namespace
}  // namespace quorvane
