/*
 * Tests a single square: its contents and description, its tint, and the pixels it paints. Squares
 * are numbered row by row from a8 as 0 to h1 as 63, so e4 is 4 * 8 + 4 = 36. The painting tests
 * grab the widget into an image, comparing either the centre pixel before and after a tint or the
 * entire picture with a fresh rendering of its SVG.
 */
#include "play/square.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

#include "board_fixture.h"

namespace quorvane {
namespace {

TEST_F(BoardTest, ToStringNamesColourLabelNumberAndContents) {
    // e4 is empty on the new board; the pawn set here gives the list a black pawn on a light
    // square.
    At(36).SetPawn(true);
    for (const auto& [number, text] :
         std::vector<std::pair<int, std::string>>{{8, "Black,a7,8,BlackPawn"},
                                                  {0, "White,a8,0,Blank"},
                                                  {55, "Black,h2,55,WhitePawn"},
                                                  {36, "White,e4,36,BlackPawn"},
                                                  {63, "White,h1,63,Blank"}}) {
        EXPECT_EQ(At(number).ToString(), text);
    }
}

TEST_F(BoardTest, ClearPawnKeepsThePawnColourButShowsTheEmptySquare) {
    Square& a7 = At(8);
    a7.Highlight(kCyan);
    a7.ClearPawn();
    EXPECT_FALSE(a7.hasPawn());
    // The colour outlives the pawn, so it means something only together with hasPawn.
    EXPECT_TRUE(a7.pawnColorBlack());
    EXPECT_EQ(a7.picture(), a7.squareSprite());
    EXPECT_EQ(a7.ToString(), "Black,a7,8,Blank");
    EXPECT_EQ(a7.tint(), kCyan);
    a7.SetPawn(false);
    EXPECT_FALSE(a7.pawnColorBlack());
    EXPECT_EQ(a7.ToString(), "Black,a7,8,WhitePawn");
}

TEST_F(BoardTest, UnhighlightReturnsToTheDefaultColour) {
    Square& square = At(20);
    const Color dim{0.8f, 0.8f, 0.8f, 1.0f};
    square.SetDefaultColor(dim);
    square.Highlight(kRed);
    // Goes back to the colour set by SetDefaultColor, not to plain white.
    square.Unhiglight();
    EXPECT_EQ(square.tint(), dim);
}

// Where a pawn stands, the centre pixel belongs to the pawn and not to the square behind it, so
// the same probe serves for both.
QColor CentreOf(Square& square) {
    const QImage image = square.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Allows 2 steps per channel, because the expected values use whole-number division: half of 201
// gives 100 here, while painting may round to 101.
void ExpectNear(const QColor& actual, int r, int g, int b) {
    EXPECT_LE(std::abs(actual.red() - r), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.green() - g), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.blue() - b), 2) << actual.name().toStdString();
}

TEST_F(BoardTest, TintIsMultipliedIntoThePicture) {
    for (int number : {36, 35, 52, 12}) {  // light, dark, white pawn, black pawn
        Square& square = At(number);
        const QColor plain = CentreOf(square);
        square.Highlight({0.5f, 1.0f, 0.25f, 1.0f});
        // The tint's factors are 0.5, 1 and 0.25, hence red halved, green kept and blue quartered.
        // Cyan below has no red, so that channel drops to 0.
        ExpectNear(CentreOf(square), plain.red() / 2, plain.green(), plain.blue() / 4);
        square.Highlight(kCyan);
        ExpectNear(CentreOf(square), 0, plain.green(), plain.blue());
        square.Unhiglight();
        EXPECT_EQ(CentreOf(square), plain);
    }
}

// The picture drawn straight from its SVG at a given size, as a person should see it.
QImage DirectRendering(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the picture may not cover all of them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(path).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

TEST_F(BoardTest, PicturesAreDrawnAtEachSquaresOwnSizeNotScaled) {
    // A second board of another size paints in between, so that no picture is reused at the
    // wrong size.
    Board other(frames.loop);
    other.resize(500, 500);
    other.show();
    // An eighth of these sides is 40, 125 and 80 pixels, so the size goes up and then down again;
    // a picture kept from an earlier round would be the wrong size.
    for (int side : {320, 1000, 640}) {
        board.resize(side, side);
        (void)other.grab();
        for (int number : {52, 36}) {
            Square& square = At(number);
            const QImage shown =
                square.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Compares every pixel exactly, which a scaled copy would fail at its edges. Both
            // images must have the same format for this.
            EXPECT_EQ(shown, DirectRendering(square.picture(), square.size()))
                << "square " << number << " on a board of " << side;
        }
    }
}

}  // namespace
}  // namespace quorvane
