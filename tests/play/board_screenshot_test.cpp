// Renders the board in both orientations into the build folder, for people to look at.

#include <gtest/gtest.h>

#include <QImage>

#include "board_fixture.h"

namespace quorvane {
namespace {

// Brightness of the middle of the screen cell at (column, row) of the 10×10 grid.
int CellBrightness(const QImage& image, int column, int row) {
    const int cell = image.width() / 10;
    return qGray(image.pixel(column * cell + cell / 2, row * cell + cell * 11 / 20));
}

TEST_F(BoardTest, ScreenshotsOfBothOrientations) {
    const QString folder = QStringLiteral(QUORVANE_SCREENSHOT_DIR);
    for (const bool whiteAtTheBottom : {true, false}) {
        board.NewGame(whiteAtTheBottom);
        board.HighlightSquaresForMove(Move(52, 36, false), true, false);
        board.MakeMove(Move(52, 36, false));
        const QImage image = board.grab().toImage();
        ASSERT_EQ(image.size(), QSize(640, 640));
        const QString name = whiteAtTheBottom ? "board_white_bottom.png" : "board_black_bottom.png";
        EXPECT_TRUE(image.save(folder + "/" + name)) << name.toStdString();

        // The pawn row just above the bottom rank shows the pawns of the colour at the bottom.
        const int nearRow = CellBrightness(image, 1, 7);
        const int farRow = CellBrightness(image, 1, 2);
        if (whiteAtTheBottom) {
            EXPECT_GT(nearRow, farRow);
        } else {
            EXPECT_LT(nearRow, farRow);
        }
    }
}

}  // namespace
}  // namespace quorvane
