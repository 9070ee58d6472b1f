#include "play/square.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "board_fixture.h"

namespace quorvane {
namespace {

TEST_F(BoardTest, ToStringNamesColourLabelNumberAndContents) {
    At(36).SetPawn(true);
    for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{
             {8, "Black,a7,8,BlackPawn"},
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
    square.Unhiglight();
    EXPECT_EQ(square.tint(), dim);
}

QColor CentreOf(Square& square) {
    const QImage image = square.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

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
        ExpectNear(CentreOf(square), plain.red() / 2, plain.green(), plain.blue() / 4);
        square.Highlight(kCyan);
        ExpectNear(CentreOf(square), 0, plain.green(), plain.blue());
        square.Unhiglight();
        EXPECT_EQ(CentreOf(square), plain);
    }
}

TEST_F(BoardTest, PictureIsRenderedAtTheSquaresOwnSize) {
    for (int side : {320, 1000}) {
        board.resize(side, side);
        Square& e2 = At(52);
        const QImage image = e2.grab().toImage();
        EXPECT_EQ(image.size(), e2.size() * e2.devicePixelRatioF());
        // A pawn in the middle, the bare square at the corner.
        EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2),
                  image.pixelColor(image.width() / 10, image.height() / 10));
    }
}

}  // namespace
}  // namespace quorvane
