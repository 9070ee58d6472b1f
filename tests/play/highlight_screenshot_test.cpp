// Renders every highlight of the page design on both square colours, with both pawns and on
// empty squares, in both orientations, into the build folder for people to look at; and checks
// in the pixels that the three tints look different and that the pawns stay readable.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "board_fixture.h"
#include "play/board_look.h"
#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    [[nodiscard]] double Gray() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The mean colour of a patch given in shares of the square's side.
Rgb Mean(const QImage& image, const QRect& square, QRectF share) {
    Rgb sum;
    int n = 0;
    const int x0 = square.x() + static_cast<int>(share.left() * square.width());
    const int x1 = square.x() + static_cast<int>(share.right() * square.width());
    const int y0 = square.y() + static_cast<int>(share.top() * square.height());
    const int y1 = square.y() + static_cast<int>(share.bottom() * square.height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb p = image.pixel(x, y);
            sum.r += qRed(p);
            sum.g += qGreen(p);
            sum.b += qBlue(p);
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// Clear of the target dot and circle, the grain lines and the square's lit edges.
const QRectF kGround(0.06, 0.06, 0.3, 0.1);
const QRectF kPawnHead(0.45, 0.21, 0.1, 0.08);
const QRectF kBesidePawn(0.05, 0.05, 0.07, 0.07);

enum class Shows { WHITE_PAWN, BLACK_PAWN, EMPTY };

class HighlightScreenshotTest : public BoardTest {
  protected:
    // Through the board's own operations: rank 6 shows possible moves, rank 5 last moves,
    // rank 4 the computer's flash; on each, files a-f hold a white, white, black, black pawn
    // and two empty squares (both square colours each), g and h stay plain.
    void Arrange(bool whiteAtTheBottom) {
        board.NewGame(whiteAtTheBottom);
        ApplyPageLook(board);
        for (int row = 2; row <= 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                Square& square = At(row * 8 + column);
                const Shows shows = ShowsAt(column);
                if (shows == Shows::EMPTY) {
                    square.ClearPawn();
                } else {
                    square.SetPawn(shows == Shows::BLACK_PAWN);
                }
            }
        }
        std::vector<Move> targets;
        for (int column = 0; column < 6; ++column) {
            targets.emplace_back(48 + column, 16 + column, false);
        }
        board.HighlightSquaresForHint(targets, true);
        for (int column = 0; column < 6; column += 2) {
            board.HighlightSquaresForMove(Move(24 + column, 25 + column, false), true, false);
            board.HighlightSquaresForMove(Move(32 + column, 33 + column, true), true, true);
        }
        board.ShowSelection(whiteAtTheBottom ? 52 : 12);
    }

    static Shows ShowsAt(int column) {
        return column < 2 ? Shows::WHITE_PAWN : column < 4 ? Shows::BLACK_PAWN : Shows::EMPTY;
    }
};

TEST_F(HighlightScreenshotTest, EachTintIsDistinctAndKeepsBothPawnsReadable) {
    const QString folder = QStringLiteral(QUORVANE_SCREENSHOT_DIR);
    for (const bool whiteAtTheBottom : {true, false}) {
        SCOPED_TRACE(whiteAtTheBottom ? "White at the bottom" : "Black at the bottom");
        Arrange(whiteAtTheBottom);
        const QImage image = board.grab().toImage();
        const QString name =
            whiteAtTheBottom ? "highlights_white_bottom.png" : "highlights_black_bottom.png";
        EXPECT_TRUE(image.save(folder + "/" + name));
        const auto rect = [&](int n) { return board.SquareRect(n); };

        // Empty squares: columns e and f of each tinted rank against plain g and h of rank 6.
        for (int column : {4, 5}) {
            const bool dark = At(2 * 8 + column).isBlack();
            const int plainColumn = At(2 * 8 + 6).isBlack() == dark ? 6 : 7;
            const Rgb plain = Mean(image, rect(2 * 8 + plainColumn), kGround);
            Rgb tinted[3];
            for (int row = 2; row <= 4; ++row) {
                tinted[row - 2] = Mean(image, rect(row * 8 + column), kGround);
                EXPECT_GT(Distance(tinted[row - 2], plain), 18.0)
                    << "tint " << row - 2 << " barely shows on " << (dark ? "dark" : "light");
            }
            for (int a = 0; a < 3; ++a) {
                for (int b = a + 1; b < 3; ++b) {
                    EXPECT_GT(Distance(tinted[a], tinted[b]), 25.0)
                        << "tints " << a << " and " << b << " look alike on "
                        << (dark ? "dark" : "light");
                }
            }
        }
        // Pawns: on every tinted square the head stands out from the ground beside it nearly as
        // well as on a plain square of the same colour (black pawns on rank 7, white on rank 2).
        const auto contrast = [&](int n) {
            return std::abs(Mean(image, rect(n), kPawnHead).Gray() -
                            Mean(image, rect(n), kBesidePawn).Gray());
        };
        for (int row = 2; row <= 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const int n = row * 8 + column;
                const bool black = ShowsAt(column) == Shows::BLACK_PAWN;
                const int homeRow = black ? 1 : 6;
                int plain = homeRow * 8;
                while (At(plain).isBlack() != At(n).isBlack()) {
                    ++plain;
                }
                EXPECT_GT(contrast(n), 0.7 * contrast(plain))
                    << (black ? "black" : "white") << " pawn on square " << n;
            }
        }
        // The selection ring is drawn over the square, not tinted into it.
        const int selected = whiteAtTheBottom ? 52 : 12;
        EXPECT_EQ(At(selected).tint(), kWhite);
        const Rgb ring = Mean(image, rect(selected), QRectF(0.06, 0.45, 0.04, 0.1));
        EXPECT_GT(ring.r, 200.0);
        EXPECT_GT(ring.r - ring.b, 100.0) << "the ring is not the warm gold";
    }
}

}  // namespace
}  // namespace quorvane
