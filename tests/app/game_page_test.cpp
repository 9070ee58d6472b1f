// The game page as a person uses it in the real window: the move list, takeback by button and
// by Ctrl+Z (also while the computer thinks), the result panel holding Continue, the window's
// title and shortcuts, Tab through every control, and the window fitting its screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <random>
#include <set>

#include "app/window_fit.h"
#include "app_harness.h"
#include "play/board.h"
#include "play/game_element.h"
#include "play/result_panel.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/tap.h"

namespace quorvane {
namespace {

// Google Test builds a new fixture for each test, so every test starts with its own application,
// already run past the loading page.
class GamePageTest : public ::testing::Test {
  protected:
    GamePageTest() { FinishStartUp(); }

    // Gives the loading page at most 200 frames of 0.1 s, 20 s of frame time, so a page that never
    // goes away cannot hang the run. A test that restarts the application must call this again,
    // because the constructor only covers the first start.
    void FinishStartUp() {
        app.Frame();
        app.Frame();
        for (int i = 0; i < 200 && app.Page("LoadingPage").isVisible(); ++i) {
            app.Frame(0.1);
        }
        // Qt delivers shortcuts to the active window only; without this Ctrl+Z, Ctrl+N and F11
        // would do nothing in the tests.
        QApplication::setActiveWindow(app.window.get());
    }

    // Goes the way of a person, with a frame after each tap so that the next page is up before its
    // control is looked for. A failed ASSERT here returns from this helper only; the test body
    // carries on, marked as failed.
    void StartGame() {
        Tap(app.Element("TitlePage/NewGame"));
        app.Frame();
        Tap(app.Element("OptionsPage/Start"));
        app.Frame();
        ASSERT_TRUE(app.Page("GameBoardPage").isVisible());
    }

    // Looked up through app.window at each call, never kept, so it stays right after a restart.
    Board& board() { return app.window->gameElement().board(); }
    // Squares are numbered from a8 = 0, row by row downwards: e2 is 6 * 8 + 4 = 52 and e4 is 4 * 8
    // + 4 = 36.
    Square& At(int n) { return *board().allSquares().at(n); }
    void TapMove(const Move& move) {
        Tap(At(move.From));
        Tap(At(move.To));
    }

    // Frames of game time until the computer has replied and every pawn has landed.
    void FramesUntilUsersTurn() {
        // The check for a finished game ends the wait when the user's move was the last one and no
        // reply will come. The limit is 20000 frames of 0.02 s, 400 s of frame time.
        for (int i = 0; i < 20000 && ((app.game().IsAIsTurn() && !app.game().gameFinished()) ||
                                      board().IsSliding());
             ++i) {
            app.Frame(0.02);
            // Handles the Qt events that are pending between two frames, without adding a delay.
            QTest::qWait(0);
        }
        ASSERT_FALSE(app.game().IsAIsTurn() && !app.game().gameFinished());
    }

    // Copies the texts, so a result can be compared after the list has changed or its window has
    // closed. A row holds a move and its reply: one full turn gives one row.
    QStringList MoveRows() {
        auto& list = app.Element<QListWidget>("GameBoardPage/MoveList");
        QStringList rows;
        for (int i = 0; i < list.count(); ++i) {
            rows << list.item(i)->text();
        }
        return rows;
    }

    AppHarness app;
};

TEST_F(GamePageTest, MovesAreListedAndTakenBackByButtonAndCtrlZ) {
    StartGame();
    auto& takeback = app.Element("GameBoardPage/Takeback");
    EXPECT_FALSE(takeback.isEnabled());
    EXPECT_EQ(app.window->windowTitle(), "Quorvane — your move");
    EXPECT_EQ(app.Text("GameBoardPage/Difficulty"), "Medium");

    TapMove(Move(52, 36, false));  // e2-e4
    EXPECT_EQ(app.window->windowTitle(), "Quorvane — computer thinking");
    EXPECT_TRUE(takeback.isEnabled());
    FramesUntilUsersTurn();
    ASSERT_EQ(MoveRows().size(), 1);
    // The reply is the engine's choice, so only the part up to the space after the user's move is
    // fixed.
    EXPECT_TRUE(MoveRows()[0].startsWith("1. e2-e4 "));
    EXPECT_EQ(app.window->windowTitle(), "Quorvane — your move");

    // One takeback removes two plies, the computer's reply and the user's move, which empties the
    // history and disables the control again.
    Tap(takeback);
    EXPECT_TRUE(MoveRows().isEmpty());
    EXPECT_TRUE(app.game().history().empty());
    EXPECT_FALSE(takeback.isEnabled());

    // Ctrl+Z while the computer is still thinking.
    TapMove(Move(51, 35, false));  // d2-d4
    ASSERT_TRUE(app.game().IsAIsTurn());
    QTest::keyClick(app.window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(app.game().history().empty());
    EXPECT_FALSE(app.game().IsAIsTurn());
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "White's turn");
    // 1.5 s of frame time in which an answer from the interrupted search would arrive; it must not
    // be played into the game that was taken back.
    for (int i = 0; i < 30; ++i) {
        app.Frame(0.05);
    }
    EXPECT_TRUE(app.game().history().empty());
    EXPECT_TRUE(MoveRows().isEmpty());
    app.window->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/game_page_start.png"));
}

TEST_F(GamePageTest, TheMoveListSurvivesResumeTakebackAndARestart) {
    StartGame();
    TapMove(Move(52, 36, false));  // e2-e4
    FramesUntilUsersTurn();
    TapMove(Move(51, 35, false));  // d2-d4
    FramesUntilUsersTurn();
    ASSERT_EQ(MoveRows().size(), 2);
    const QStringList rows = MoveRows();

    Tap(app.Element("GameBoardPage/Menu"));
    app.Frame();
    Tap(app.Element("TitlePage/Resume"));
    app.Frame();
    EXPECT_EQ(MoveRows(), rows);

    Tap(app.Element("GameBoardPage/Takeback"));
    // Of the two rows only the second goes, since a takeback removes a whole turn.
    EXPECT_EQ(MoveRows(), rows.mid(0, 1));
    const QStringList afterTakeback = MoveRows();
    app.window->close();
    app.Restart();
    FinishStartUp();
    Tap(app.Element("TitlePage/Resume"));
    app.Frame();
    ASSERT_TRUE(app.Page("GameBoardPage").isVisible());
    EXPECT_EQ(MoveRows(), afterTakeback);  // the resumable game followed the takeback
    EXPECT_FALSE(board().IsSliding());     // a resumed game appears at once
}

TEST_F(GamePageTest, AFinishedGameShowsTheResultPanelWithContinueInIt) {
    StartGame();
    // A fixed seed repeats the same sequence of picks. The computer's replies may still differ, so
    // the test accepts a win, a loss or a draw.
    std::mt19937 pick(5);
    // Counts the user's moves only; the replies are played inside FramesUntilUsersTurn. If 400 are
    // not enough, the assertion after the loop fails.
    for (int ply = 0; ply < 400 && !app.game().gameFinished(); ++ply) {
        FramesUntilUsersTurn();
        // The reply just awaited may have ended the game. Asking for moves then could give an
        // empty list, and the modulo below would divide by zero.
        if (app.game().gameFinished()) {
            break;
        }
        const std::vector<Move> moves = app.game().engine().GetAllMoves(false);
        TapMove(moves[pick() % moves.size()]);
        if (ply == 6) {
            app.window->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/game_page_play.png"));
        }
    }
    // The user's own move may have ended the game, and its pawn must land before the panel is
    // examined.
    FramesUntilUsersTurn();
    ASSERT_TRUE(app.game().gameFinished());
    auto* panel = board().findChild<ResultPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const QString title = panel->title();
    EXPECT_TRUE(title == "You won!" || title == "You lost!" || title == "Game Drawn!");
    EXPECT_EQ(app.Text("GameBoardPage/UpColor"), title);
    EXPECT_FALSE(panel->detail().isEmpty());
    EXPECT_FALSE(app.Element("GameBoardPage/Takeback").isEnabled());
    EXPECT_TRUE(app.window->windowTitle().startsWith("Quorvane — "));
    EXPECT_NE(app.window->windowTitle(), "Quorvane — your move");

    QWidget& continueControl = app.Element("GameBoardPage/Continue");
    ASSERT_TRUE(continueControl.isVisible());
    // Both rectangles are taken in global coordinates, as positions relative to different parents
    // could not be compared.
    const QRect onScreen(continueControl.mapToGlobal(QPoint(0, 0)), continueControl.size());
    const QRect card(panel->findChild<QWidget*>("ResultCard")->mapToGlobal(QPoint(0, 0)),
                     panel->findChild<QWidget*>("ResultCard")->size());
    EXPECT_TRUE(card.contains(onScreen)) << "Continue is not in the panel";
    app.window->grab().save(QStringLiteral(QUORVANE_SCREENSHOT_DIR "/game_page_result.png"));

    // A tap on the board still reaches it through the panel, and changes nothing on the page.
    const QPoint a8 = board().SquareRect(0).center();
    // childAt skips widgets that are transparent to the mouse, so a panel that caught the tap here
    // would be returned instead of the square.
    EXPECT_EQ(qobject_cast<Square*>(board().childAt(a8)), &At(0));
    Tap(At(0));
    EXPECT_EQ(app.Text("GameBoardPage/UpColor"), title);
    EXPECT_TRUE(panel->isVisible());

    Tap(continueControl);
    app.Frame();
    EXPECT_TRUE(app.Page("TitlePage").isVisible());
    EXPECT_EQ(app.services->stats().GamesCompleted(), 1);  // counted once, at the end
}

TEST_F(GamePageTest, TabReachesEveryControlOfThePage) {
    StartGame();
    TapMove(Move(52, 36, false));
    FramesUntilUsersTurn();
    board().setFocus(Qt::TabFocusReason);
    std::set<QString> reached;
    // Twenty presses leave room for controls beyond the six checked below. Going round more than
    // once does no harm, since the set keeps each name once, and the order of the stops is not
    // tested.
    for (int i = 0; i < 20; ++i) {
        if (QWidget* focus = QApplication::focusWidget()) {
            reached.insert(focus->objectName());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* control : {"Board", "MoveList", "Menu", "Takeback", "Mute", "Volume"}) {
        EXPECT_TRUE(reached.count(control)) << control << " cannot be reached with Tab";
    }
}

TEST_F(GamePageTest, CtrlNOpensTheOptionsPageAndF11SwitchesFullScreen) {
    StartGame();
    QTest::keyClick(app.window.get(), Qt::Key_N, Qt::ControlModifier);
    app.Frame();
    EXPECT_TRUE(app.Page("OptionsPage").isVisible());
    QTest::keyClick(app.window.get(), Qt::Key_F11);
    // Tests the full-screen bit alone, because windowState can carry other flags beside it.
    EXPECT_TRUE(app.window->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(app.window.get(), Qt::Key_F11);
    EXPECT_FALSE(app.window->windowState() & Qt::WindowFullScreen);
}

TEST_F(GamePageTest, TheWindowFitsItsScreenAlsoWhereItWasLeftHalfOffIt) {
    const QRect available = app.window->screen()->availableGeometry();
    // geometry() leaves out the window frame, so this checks the content area.
    EXPECT_TRUE(available.contains(app.window->geometry()));
    // Left hanging over the right edge; the next run brings it back whole.
    app.window->move(available.right() - 100, available.top() + 60);
    app.window->close();  // stores the geometry
    app.Restart();
    EXPECT_TRUE(available.contains(app.window->geometry()));
}

TEST(WindowFitTest, NeverLargerThanTheScreenNorOffIt) {
    const QRect screen(0, 0, 1280, 720);
    // The 30 pixels at the top are kept for the frame, which leaves a content area of 1280 x 690
    // starting at y = 30. A new window is centred in that area: x = (1280 - 560) / 2 = 360 and y =
    // 30 + (690 - 600) / 2 = 75.
    const QMargins frame(0, 30, 0, 0);
    struct Case {
        const char* name;
        QRect wanted;
        bool keepPosition;
        QRect fitted;
    };
    // A kept position moves only as far as needed: x = 1000 becomes 1280 - 560 = 720, and y = -50
    // becomes 30. A height of 1600 is cut to 690.
    for (const Case& c : {
             Case{"fits as it is", QRect(100, 100, 560, 600), true, QRect(100, 100, 560, 600)},
             Case{"too tall at scale 2", QRect(0, 0, 1120, 1600), false, QRect(80, 30, 1120, 690)},
             Case{"off the right edge", QRect(1000, 100, 560, 600), true,
                  QRect(720, 100, 560, 600)},
             Case{"above the top", QRect(10, -50, 560, 600), true, QRect(10, 30, 560, 600)},
             Case{"new window is centred", QRect(0, 0, 560, 600), false, QRect(360, 75, 560, 600)},
         }) {
        EXPECT_EQ(FitIntoScreen(c.wanted, screen, frame, c.keepPosition), c.fitted) << c.name;
    }
    EXPECT_EQ(WindowTitle("your move"), "Quorvane — your move");
    // With no status the dash is dropped as well.
    EXPECT_EQ(WindowTitle(""), "Quorvane");
}

}  // namespace
}  // namespace quorvane
