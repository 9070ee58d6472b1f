/*
 * Checks the board widget: how its 10×10 grid is built, labelled, turned and resized, how moves
 * change the pawns, how tints and pulses run, and how taps reach subscribers. Tests on the shared
 * fixture begin with a shown board in the starting position, White at the bottom; two others make
 * their own board to check building before it is shown and destruction during a pulse. Time passes
 * when a test advances the manual clock, so a pulse can be sampled at exact moments. Squares are
 * numbered from 0 at a8 to 63 at h1 and keep their number when the board turns, so display order
 * is checked separately.
 */
#include "play/board.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <tuple>

#include "board_fixture.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using Frame = std::vector<std::string>;

// Ten cells each: eight files between two corner cells. The second row is the first read
// backwards, because turning the board reverses the whole grid.
const Frame kFileLettersWhiteBottom{"", "A", "B", "C", "D", "E", "F", "G", "H", ""};
const Frame kFileLettersBlackBottom{"", "H", "G", "F", "E", "D", "C", "B", "A", ""};

TEST_F(BoardTest, BuildsTheGridWithPawnsInTheStartingPositionAndNoTint) {
    ASSERT_EQ(board.allSquares().size(), 64u);
    EXPECT_TRUE(board.whiteAtTheBottom());
    // Counts along with the iteration, which proves that the keys run from 0 to 63 in order
    // without a gap.
    int expected = 0;
    for (const auto& [number, square] : board.allSquares()) {
        EXPECT_EQ(number, expected++);
        EXPECT_EQ(square->number(), number);
        EXPECT_EQ(square->objectName(), QString::number(number));
        EXPECT_EQ(square->tint(), kWhite) << number;
        // Eight numbers make a rank, counted from the top: 8 to 15 is rank 7, where Black starts,
        // and 48 to 55 is rank 2, where White starts.
        const bool blackPawn = number >= 8 && number <= 15;
        const bool whitePawn = number >= 48 && number <= 55;
        EXPECT_EQ(square->hasPawn(), blackPawn || whitePawn) << number;
        if (blackPawn || whitePawn) {
            EXPECT_EQ(square->pawnColorBlack(), blackPawn) << number;
            EXPECT_EQ(square->picture(),
                      blackPawn ? square->blackPawnSprite() : square->whitePawnSprite());
        } else {
            EXPECT_EQ(square->picture(), square->squareSprite());
        }
    }
}

TEST_F(BoardTest, CornerSquaresHaveTheirLabelsColoursAndPictures) {
    struct Case {
        int number;
        const char* label;
        int rank;
        char16_t file;
        bool dark;
    };
    // The rank is 8 minus number / 8 and the file is number % 8, so 36 gives row 4 and column 4,
    // which is e4. A square is dark when row plus column is odd: 7 is 0 + 7 and dark, 63 is 7 + 7
    // and light.
    for (const Case& c : {Case{0, "a8", 8, u'a', false}, Case{7, "h8", 8, u'h', true},
                          Case{56, "a1", 1, u'a', true}, Case{63, "h1", 1, u'h', false},
                          Case{36, "e4", 4, u'e', false}}) {
        const Square& square = At(c.number);
        EXPECT_EQ(square.label(), c.label);
        EXPECT_EQ(square.rank(), c.rank);
        EXPECT_EQ(square.file(), c.file);
        EXPECT_EQ(square.isBlack(), c.dark) << c.label;
        // A square takes its three pictures from the board's six according to its own colour,
        // since a pawn picture includes the square beneath it.
        EXPECT_EQ(square.squareSprite(),
                  c.dark ? board.blackSquareSprite() : board.whiteSquareSprite());
        EXPECT_EQ(square.whitePawnSprite(),
                  c.dark ? board.whitePawnBlackSquareSprite() : board.whitePawnWhiteSquareSprite());
        EXPECT_EQ(square.blackPawnSprite(),
                  c.dark ? board.blackPawnBlackSquareSprite() : board.blackPawnWhiteSquareSprite());
    }
}

TEST_F(BoardTest, FrameReadsLettersAcrossAndRankNumbersAtBothEnds) {
    // 64 squares and the 36 frame cells around them.
    ASSERT_EQ(GridChildren().size(), 100);
    EXPECT_EQ(Row(0), kFileLettersWhiteBottom);
    EXPECT_EQ(Row(9), kFileLettersWhiteBottom);
    EXPECT_EQ(Row(1), (Frame{"8", "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "8"}));
    EXPECT_EQ(Row(8), (Frame{"1", "#56", "#57", "#58", "#59", "#60", "#61", "#62", "#63", "1"}));
    for (int row = 1; row <= 8; ++row) {
        // Row 1 lies below the letters and is rank 8, so row and rank add up to 9.
        const std::string rank = std::to_string(9 - row);
        EXPECT_EQ(Row(row).front(), rank);
        EXPECT_EQ(Row(row).back(), rank);
    }
}

TEST(BoardBuildTest, NewGameBuildsTheGridBeforeTheBoardIsShownAndOnlyOnce) {
    FrameHarness frames;
    Board board(frames.loop);
    EXPECT_TRUE(board.allSquares().empty());
    // NewGame needs the squares, so it builds the grid itself when the board has not been shown
    // yet. Showing the board and starting another game must then reuse that grid: a second build
    // would give more than 100 children.
    board.NewGame(false);
    ASSERT_EQ(board.allSquares().size(), 64u);
    EXPECT_FALSE(board.whiteAtTheBottom());
    board.show();
    board.NewGame(true);
    EXPECT_EQ(board.gridContainer().findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 100);
    // Squares made before the board was shown must become visible along with it.
    EXPECT_TRUE(board.allSquares().at(63)->isVisible());
}

TEST_F(BoardTest, NewGameReversesAllChildrenOnlyWhenTheOrientationChanges) {
    // The lists hold widget pointers, so equality means that the same widgets were reordered and
    // none was made anew. Asking for the current orientation again must leave the order alone; a
    // plain reversal on each call would fail here.
    const QList<QWidget*> original = GridChildren();
    QList<QWidget*> reversed(original.rbegin(), original.rend());

    board.NewGame(true);
    EXPECT_EQ(GridChildren(), original);
    board.NewGame(false);
    EXPECT_FALSE(board.whiteAtTheBottom());
    EXPECT_EQ(GridChildren(), reversed);
    board.NewGame(false);
    EXPECT_EQ(GridChildren(), reversed);
    board.NewGame(true);
    EXPECT_TRUE(board.whiteAtTheBottom());
    EXPECT_EQ(GridChildren(), original);
}

TEST_F(BoardTest, BlackAtTheBottomShowsRankOneOnTopFromH1ToA1) {
    // Follows one particular corner widget from the last place to the first, so the frame has to
    // turn together with the squares.
    QWidget* lastBlankLabel = GridChildren().back();
    board.NewGame(false);
    EXPECT_EQ(GridChildren().front(), lastBlankLabel);
    EXPECT_EQ(Row(0), kFileLettersBlackBottom);
    EXPECT_EQ(Row(9), kFileLettersBlackBottom);
    EXPECT_EQ(Row(1), (Frame{"1", "#63", "#62", "#61", "#60", "#59", "#58", "#57", "#56", "1"}));
    EXPECT_EQ(Row(8), (Frame{"8", "#7", "#6", "#5", "#4", "#3", "#2", "#1", "#0", "8"}));
    // The container lays the squares out in the new order: h1 top left, a8 bottom right.
    const QRect h1 = At(63).geometry();
    const QRect a8 = At(0).geometry();
    EXPECT_LT(h1.x(), a8.x());
    EXPECT_LT(h1.y(), a8.y());
    // The frame takes up the first row and column, so the top-left square begins one cell in. A
    // 640 pixel board has cells of 64 and no margin, which puts h1 at (64, 64).
    EXPECT_EQ(h1.topLeft(), QPoint(h1.width(), h1.height()));
}

TEST_F(BoardTest, NewGameRestoresPawnsAndClearsTints) {
    board.MakeMove(Move(52, 36, false));
    board.HighlightSquaresForMove(Move(52, 36, false), true, false);
    // A pawn that no move brought there: the new game has to set each square afresh, and taking
    // back the moves played would not remove it.
    At(0).SetPawn(true);
    board.NewGame(true);
    EXPECT_FALSE(At(36).hasPawn());
    EXPECT_TRUE(At(52).hasPawn());
    EXPECT_FALSE(At(52).pawnColorBlack());
    EXPECT_FALSE(At(0).hasPawn());
    for (const auto& [number, square] : board.allSquares()) {
        EXPECT_EQ(square->tint(), kWhite) << number;
    }
}

// What a move may change on a square. The tint is left out, as MakeMove does not touch it.
struct SquareState {
    bool hasPawn = false;
    bool black = false;
    QString picture;
    bool operator==(const SquareState&) const = default;
};

// Copies the values out of the squares, so a snapshot taken before a move stays as it was while
// the board changes.
std::array<SquareState, 64> Snapshot(const Board& board) {
    std::array<SquareState, 64> states;
    for (const auto& [number, square] : board.allSquares()) {
        states[static_cast<std::size_t>(number)] = {square->hasPawn(), square->pawnColorBlack(),
                                                    square->picture()};
    }
    return states;
}

TEST_F(BoardTest, MakeMoveChangesOnlyTheSquaresTheMoveTouches) {
    struct Case {
        const char* name;
        int whiteAt, blackAt;
        Move move;
        // The taken pawn stands one row behind the target as seen by the mover. For White going
        // from 28 to 19 that is 19 + 8 = 27; for Black going from 35 to 44 it is 44 - 8 = 36.
        int emptied;  // besides From: the square of a pawn taken in passing, or -1
    };
    // e5xd6 e.p., d4xe3 e.p., e4xd5, e2-e3
    for (const Case& c :
         {Case{"white en passant", 28, 27, Move(28, 19, false, MoveType::ENPASSANT), 27},
          Case{"black en passant", 36, 35, Move(35, 44, true, MoveType::ENPASSANT), 36},
          Case{"capture", 36, 27, Move(36, 27, false, MoveType::CAPTURE), -1},
          Case{"quiet", 36, 27, Move(52, 44, false), -1}}) {
        SCOPED_TRACE(c.name);
        board.NewGame(true);
        // Both pawns are placed in the quiet case too, where they are bystanders that the move
        // must leave alone.
        At(c.whiteAt).SetPawn(false);
        At(c.blackAt).SetPawn(true);
        const auto before = Snapshot(board);
        board.MakeMove(c.move);
        const auto after = Snapshot(board);

        const Square& to = At(c.move.To);
        EXPECT_TRUE(to.hasPawn());
        EXPECT_EQ(to.pawnColorBlack(), c.move.IsBlack);
        EXPECT_EQ(to.picture(), c.move.IsBlack ? to.blackPawnSprite() : to.whitePawnSprite());
        EXPECT_FALSE(At(c.move.From).hasPawn());
        EXPECT_EQ(At(c.move.From).picture(), At(c.move.From).squareSprite());
        int changed = 0;
        for (int n = 0; n < 64; ++n) {
            if (before[static_cast<std::size_t>(n)] != after[static_cast<std::size_t>(n)]) {
                ++changed;
                EXPECT_TRUE(n == c.move.From || n == c.move.To || n == c.emptied) << n;
            }
        }
        // From and To change in each case, and the pawn taken in passing adds a third square.
        // Together with the check in the loop, the count shows that each expected square did
        // change.
        EXPECT_EQ(changed, c.emptied < 0 ? 2 : 3);
        if (c.emptied >= 0) {
            EXPECT_FALSE(At(c.emptied).hasPawn());
        }
    }
}

TEST_F(BoardTest, MakeMoveKeepsTintsAndTintsKeepPictures) {
    // Tint and picture are separate: a move changes the picture under a tint, and a new tint
    // leaves the pawn visible.
    At(52).Highlight(kCyan);
    board.MakeMove(Move(52, 36, false));
    EXPECT_EQ(At(52).tint(), kCyan);
    At(36).Highlight(kRed);
    EXPECT_TRUE(At(36).hasPawn());
    EXPECT_EQ(At(36).picture(), At(36).whitePawnSprite());
}

TEST_F(BoardTest, HintTintsTheTargetsOnlyAndClearsThemAgain) {
    // Both moves start from 52, which must stay untinted because a hint marks where the pawn can
    // go.
    const std::vector<Move> moves{Move(52, 44, false), Move(52, 36, false)};
    board.HighlightSquaresForHint(moves, true);
    EXPECT_EQ(At(44).tint(), kCyan);
    EXPECT_EQ(At(36).tint(), kCyan);
    EXPECT_EQ(At(52).tint(), kWhite);
    board.HighlightSquaresForHint(moves, false);
    EXPECT_EQ(At(44).tint(), kWhite);
    EXPECT_EQ(At(36).tint(), kWhite);

    const Color purple{0.5f, 0.0f, 1.0f, 1.0f};
    // The new colour applies to hints from here on. Just the first move is passed, so 36 stays
    // white.
    board.SetAllowedMovesHighlightColor(purple);
    board.HighlightSquaresForHint(std::span(moves).first(1), true);
    EXPECT_EQ(At(44).tint(), purple);
    EXPECT_EQ(At(36).tint(), kWhite);
    board.HighlightSquaresForHint({}, false);  // no list: nothing happens
    EXPECT_EQ(At(44).tint(), purple);
}

TEST_F(BoardTest, PlayedMoveIsMarkedOnBothSquaresAndCleared) {
    const Move move(11, 27, true);
    board.HighlightSquaresForMove(move, true, false);
    EXPECT_EQ(At(11).tint(), kGreen);
    EXPECT_EQ(At(27).tint(), kGreen);
    // Without a move there are no squares to clear, so the earlier marks stay.
    board.HighlightSquaresForMove(std::nullopt, false, false);
    EXPECT_EQ(At(27).tint(), kGreen);
    // The pulse flag has no effect when a mark is being cleared: no routine may be started.
    board.HighlightSquaresForMove(move, false, true);
    EXPECT_EQ(At(11).tint(), kWhite);
    EXPECT_EQ(At(27).tint(), kWhite);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST_F(BoardTest, UnknownSquareNumbersAreRejected) {
    // 64 is one past the last square.
    EXPECT_THROW(board.MakeMove(Move(52, 64, false)), std::out_of_range);
    // A pulse is asked for as well, but the failed lookup must come before any routine is started.
    EXPECT_THROW(board.HighlightSquaresForMove(Move(-1, 3, false), true, true), std::out_of_range);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

// Samples in the middle of each phase, so frame rounding at the boundaries does not matter.
TEST_F(BoardTest, PulseFlashesRedTwiceInGameTimeThenStaysGreen) {
    const Move move(12, 28, true);
    board.HighlightSquaresForMove(move, true, true);
    EXPECT_EQ(At(12).tint(), kRed);
    EXPECT_EQ(At(28).tint(), kRed);
    // The samples are 0.15 s apart, the length of one phase: red, white, red, white, and green
    // from 0.6 s on.
    const std::vector<std::pair<double, Color>> timeline{
        {0.075, kRed}, {0.225, kWhite}, {0.375, kRed}, {0.525, kWhite}, {0.675, kGreen}};
    double now = 0.0;
    for (const auto& [at, tint] : timeline) {
        // Advance takes a duration, so each step is the distance from the previous sample.
        frames.Advance(at - now);
        now = at;
        EXPECT_EQ(At(12).tint(), tint) << "at " << at;
        EXPECT_EQ(At(28).tint(), tint) << "at " << at;
    }
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST_F(BoardTest, PulseRunsToTheEndEvenWhenTheMoveIsClearedMeanwhile) {
    const Move move(12, 28, true);
    board.HighlightSquaresForMove(move, true, true);
    frames.Advance(0.05);
    // Clearing repaints the squares but does not end the running pulse, which goes on to tint them
    // again. StopPulses is what ends it.
    board.HighlightSquaresForMove(move, false, true);
    EXPECT_EQ(At(12).tint(), kWhite);
    frames.Advance(0.325);  // 0.375: inside the second flash
    EXPECT_EQ(At(28).tint(), kRed);
    // The total is now 0.675 s, past the last flash, so the pulse has left its final green.
    frames.Advance(0.3);
    EXPECT_EQ(At(12).tint(), kGreen);
    EXPECT_EQ(At(28).tint(), kGreen);
}

TEST_F(BoardTest, PulseFollowsGameTimeNotRealTime) {
    frames.loop.SetTimeScale(0.5);
    board.HighlightSquaresForMove(Move(12, 28, true), true, true);
    frames.Advance(0.675);  // 0.3375 s of game time: inside the second flash
    EXPECT_EQ(At(28).tint(), kRed);
    // 1.375 s of real time is 0.6875 s of game time at half speed, which is past the end of the
    // pulse.
    frames.Advance(0.7);
    EXPECT_EQ(At(28).tint(), kGreen);
}

TEST(BoardLifetimeTest, APulseOfADestroyedBoardIsDroppedUnresumed) {
    // The loop is declared before the board and so outlives it. The pulse's routine works on the
    // board's squares, so it has to leave the loop when the board is destroyed; the frames run at
    // the end would otherwise resume it on squares that no longer exist.
    FrameHarness frames;
    auto board = std::make_unique<Board>(frames.loop);
    board->NewGame(true);
    board->HighlightSquaresForMove(Move(12, 28, true), true, true);
    EXPECT_EQ(frames.loop.RoutineCount(), 1u);
    board.reset();
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
    frames.Advance(1.0);
}

TEST_F(BoardTest, EveryTapOnASquareIsReportedWithThatSquare) {
    std::vector<Square*> tapped;
    std::vector<Board*> senders;
    // This subscription's id is kept so that it can be ended later; the second handler stays
    // subscribed to the end of the test.
    const SubscriptionId id =
        board.OnSquareClicked.Subscribe([&](Board& sender, const BoardEventArgs& e) {
            senders.push_back(&sender);
            tapped.push_back(e.square);
        });
    int secondHandlerCalls = 0;
    (void)board.OnSquareClicked.Subscribe(
        [&](Board&, const BoardEventArgs&) { ++secondHandlerCalls; });
    int squareClicks = 0;
    (void)At(36).OnClick.Subscribe([&](Square& sender, const EmptyEventArgs&) {
        EXPECT_EQ(&sender, &At(36));
        ++squareClicks;
    });

    EXPECT_TRUE(Tap(At(12)));  // black pawn
    EXPECT_TRUE(Tap(At(36)));  // empty
    EXPECT_TRUE(Tap(At(52)));  // white pawn
    EXPECT_EQ(tapped, (std::vector<Square*>{&At(12), &At(36), &At(52)}));
    EXPECT_EQ(senders, (std::vector<Board*>{&board, &board, &board}));
    // One report for each of the three taps, whether the square is empty or holds a pawn of either
    // colour. The handler on square 36 itself hears just its own tap.
    EXPECT_EQ(secondHandlerCalls, 3);
    EXPECT_EQ(squareClicks, 1);

    // Ending one subscription must not disturb the other: the tap on square 0 raises the second
    // count to 4 while the first list stays at three.
    board.OnSquareClicked.Unsubscribe(id);
    EXPECT_TRUE(Tap(At(0)));
    EXPECT_EQ(tapped.size(), 3u);
    EXPECT_EQ(secondHandlerCalls, 4);
}

TEST_F(BoardTest, TapsLandOnTheSquareShownThereAfterTheBoardTurns) {
    board.NewGame(false);
    std::vector<int> tapped;
    (void)board.OnSquareClicked.Subscribe(
        [&](Board&, const BoardEventArgs& e) { tapped.push_back(e.square->number()); });
    // With Black at the bottom the top-left cell of the board shows h1.
    const int cell = board.gridContainer().cellSize();
    // The first row and column are frame cells, so the middle of the first square lies one and a
    // half cells in from the top-left corner. childAt gives the deepest widget there, which must
    // be the square itself.
    QWidget* under = board.gridContainer().childAt(cell + cell / 2, cell + cell / 2);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under, &At(63));
    EXPECT_TRUE(Tap(*under));
    EXPECT_EQ(tapped, std::vector<int>{63});
}

TEST_F(BoardTest, HiddenSquaresCannotBeTapped) {
    int reports = 0;
    (void)board.OnSquareClicked.Subscribe([&](Board&, const BoardEventArgs&) { ++reports; });
    board.hide();
    // Starts true, so that false afterwards can come from Tap alone.
    bool tapped = true;
    EXPECT_NONFATAL_FAILURE(tapped = Tap(At(12)), "not shown");
    EXPECT_FALSE(tapped);
    EXPECT_EQ(reports, 0);
}

TEST_F(BoardTest, SquaresStaySquareAndCentredWhenTheBoardIsResized) {
    struct Case {
        int width, height, cell;
    };
    int previousFont = 0;
    // The shorter side sets the cell at a tenth of its length: 800×500 gives 50 and 420×900 gives
    // 42. The rest of the longer side becomes equal margins, so the centres must agree.
    for (const Case& c : {Case{300, 300, 30}, Case{800, 500, 50}, Case{420, 900, 42}}) {
        board.resize(c.width, c.height);
        const QRect grid = board.gridContainer().gridRect();
        EXPECT_EQ(grid.size(), QSize(10 * c.cell, 10 * c.cell)) << c.width << "x" << c.height;
        EXPECT_EQ(grid.center(), board.gridContainer().rect().center());
        for (const auto& [number, square] : board.allSquares()) {
            ASSERT_EQ(square->size(), QSize(c.cell, c.cell)) << number;
        }
        // The frame letters scale with the cell: the font has to change at each size and stay
        // between a quarter of a cell and a full one.
        const int font = GridChildren().front()->findChild<QLabel*>("Label")->font().pixelSize();
        EXPECT_NE(font, previousFont);
        EXPECT_GT(font, c.cell / 4);
        EXPECT_LT(font, c.cell);
        previousFont = font;
    }
}

}  // namespace
}  // namespace quorvane
