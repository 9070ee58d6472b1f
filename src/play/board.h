#pragma once
// The board view: a ten-by-ten grid of the 64 squares framed by file letters and rank numbers.
//
// The board knows no rules. The game controller tells it what to show (pawn pictures through
// MakeMove, tints through the highlight operations) and hears about every tap through
// OnSquareClicked. The grid is built once, when the board is first shown or at the first
// NewGame, and reused for every game; reversing it puts Black at the bottom. Squares and labels
// are owned by the board through Qt. Main thread only.
//
// Beyond the rules of the game the board also animates and takes input of its own: with
// animations on, a move slides its pawn to the new square over kSlideSeconds of game time
// (never when the time scale is 0; the squares' state changes at once, only the pictures wait);
// a selected pawn wears a ring; a pawn of the colour at the bottom can be dragged onto a square
// marked as a possible move, which taps that square; with keyboard focus the arrow keys move a
// focus ring and Enter or Space taps the square under it. Every square's accessible name says
// what it shows.

#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/routine.h"
#include "play/board_event_args.h"
#include "play/board_templates.h"
#include "play/color.h"
#include "play/pawn_slide.h"
#include "play/square.h"
#include "rules/move.h"

class QLabel;

namespace quorvane {

class BoardOverlay;
class FrameLoop;
class GridContainer;

class Board : public QWidget {
    Q_OBJECT

  public:
    // The loop runs the pulse routines and must outlive the board.
    explicit Board(FrameLoop& loop, QWidget* parent = nullptr);

    static constexpr double kSlideSeconds = 0.15;

    // Builds the grid if needed, puts the pawns in the starting position, clears every tint
    // and turns the grid when the requested orientation differs from the present one.
    void NewGame(bool whiteAtTheBottom);

    // Shows a played move: pictures only, tints untouched. Every square number used here and
    // in the highlight operations must be 0..63 with the grid built; otherwise
    // std::out_of_range is thrown.
    void MakeMove(const Move& move);

    // Tints (enable) or clears the target square of every move; an empty span does nothing.
    void HighlightSquaresForHint(std::span<const Move> moves, bool enable);

    // Marks or clears the from- and to-square of a move; no move does nothing. Marking with
    // pulsate starts HighlightMoveWithAnim on the frame loop: both squares are red on return.
    void HighlightSquaresForMove(const std::optional<Move>& move, bool enable, bool pulsate);

    // Two red flashes of 0.15 s with 0.15 s gaps in game time, then the played-move tint. It
    // runs every step whatever else tints the squares meanwhile.
    Routine HighlightMoveWithAnim(Move move);

    void InitSquaresIfNotDone();

    // Shows a move taken back: the exact inverse of MakeMove, at once and without animation.
    void UndoMove(const Move& move);
    // Ends every pulse routine still running, without its remaining steps.
    void StopPulses();

    // Off from construction; the page design turns it on.
    void SetAnimationsEnabled(bool enabled) { animationsEnabled_ = enabled; }
    [[nodiscard]] bool animationsEnabled() const { return animationsEnabled_; }
    // A move's pawn is still on its way.
    [[nodiscard]] bool IsSliding() const { return slidingMove_.has_value(); }
    // Lands a sliding pawn at once.
    void FinishSlide();

    // The ring round the selected pawn; none removes it.
    void ShowSelection(std::optional<int> square);
    [[nodiscard]] std::optional<int> selectedSquare() const { return selected_; }

    // The square the keyboard works on, and whether its ring is shown (only after keyboard use).
    [[nodiscard]] int focusSquare() const { return focusSquare_; }
    [[nodiscard]] bool focusRingShown() const { return focusRingShown_; }
    [[nodiscard]] bool IsDragging() const { return dragging_; }
    [[nodiscard]] const BoardOverlay& overlay() const { return *overlay_; }
    // A square's rectangle in the board's coordinates.
    [[nodiscard]] QRect SquareRect(int number) const;

    Event<Board, BoardEventArgs> OnSquareClicked;

    // Empty until the grid is built; then the 64 squares by number.
    [[nodiscard]] const std::map<int, Square*>& allSquares() const { return allSquares_; }
    [[nodiscard]] bool whiteAtTheBottom() const { return whiteAtTheBottom_; }
    // The container of the 100 grid elements, in display order.
    [[nodiscard]] GridContainer& gridContainer() const { return *grid_; }

    [[nodiscard]] Color allowedMovesHighlightColor() const { return allowedMovesHighlightColor_; }
    void SetAllowedMovesHighlightColor(Color color) { allowedMovesHighlightColor_ = color; }
    [[nodiscard]] Color playedMoveHighlightColor() const { return playedMoveHighlightColor_; }
    void SetPlayedMoveHighlightColor(Color color) { playedMoveHighlightColor_ = color; }
    [[nodiscard]] Color pulsingColor() const { return pulsingColor_; }
    void SetPulsingColor(Color color) { pulsingColor_ = color; }

    // The six pictures, as resource paths of SVG files. They are handed to the squares when
    // the grid is built, so set them before that.
    [[nodiscard]] const QString& blackSquareSprite() const { return blackSquareSprite_; }
    void SetBlackSquareSprite(QString path) { blackSquareSprite_ = std::move(path); }
    [[nodiscard]] const QString& whiteSquareSprite() const { return whiteSquareSprite_; }
    void SetWhiteSquareSprite(QString path) { whiteSquareSprite_ = std::move(path); }
    [[nodiscard]] const QString& whitePawnBlackSquareSprite() const {
        return whitePawnBlackSquareSprite_;
    }
    void SetWhitePawnBlackSquareSprite(QString path) {
        whitePawnBlackSquareSprite_ = std::move(path);
    }
    [[nodiscard]] const QString& whitePawnWhiteSquareSprite() const {
        return whitePawnWhiteSquareSprite_;
    }
    void SetWhitePawnWhiteSquareSprite(QString path) {
        whitePawnWhiteSquareSprite_ = std::move(path);
    }
    [[nodiscard]] const QString& blackPawnBlackSquareSprite() const {
        return blackPawnBlackSquareSprite_;
    }
    void SetBlackPawnBlackSquareSprite(QString path) {
        blackPawnBlackSquareSprite_ = std::move(path);
    }
    [[nodiscard]] const QString& blackPawnWhiteSquareSprite() const {
        return blackPawnWhiteSquareSprite_;
    }
    void SetBlackPawnWhiteSquareSprite(QString path) {
        blackPawnWhiteSquareSprite_ = std::move(path);
    }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddSquares(GridContainer& parent);
    void AddBoardRow(int row, GridContainer& parent);
    void AddFileNamesRow(LabelTemplate labelTemplate, GridContainer& parent);
    QWidget* AddLabel(LabelTemplate labelTemplate, GridContainer& parent, const QString& text);
    void SquareClicked(Square& sender, const EmptyEventArgs& e);
    void ReverseGrid();
    void ScaleLabels(int cellSize);
    [[nodiscard]] Square& SquareAt(int number) const;
    static void PlaceStartingPawn(Square& square);
    static void ShowOwnPicture(Square& square);
    [[nodiscard]] bool ShouldSlide() const;
    void StartSlide(const Move& move);
    Routine RunSlide();
    void EndSlide();
    void ShowTargets();
    void MoveFocus(int screenRows, int screenColumns);
    void ShowFocusRing(bool shown);
    [[nodiscard]] Square* SquareUnder(QPoint boardPoint) const;
    bool FilterSquareMouse(Square& square, QMouseEvent& event);
    void BeginDrag(Square& square, QPoint boardPoint);
    void Drop(QPoint boardPoint);
    void CancelDrag();

    FrameLoop& loop_;
    GridContainer* grid_;
    std::map<int, Square*> allSquares_;
    std::vector<QLabel*> frameTexts_;
    bool whiteAtTheBottom_ = true;
    BoardOverlay* overlay_;
    // Pulse and slide routines belong to these, so that they can be ended early.
    std::unique_ptr<QObject> pulseOwner_;
    std::unique_ptr<QObject> slideOwner_;
    bool animationsEnabled_ = false;
    bool suppressSlide_ = false;
    std::optional<Move> slidingMove_;
    PawnSlide slide_;
    std::optional<int> selected_;
    int focusSquare_ = 52;
    bool focusRingShown_ = false;
    std::optional<int> pressedSquare_;
    QPoint pressPoint_;
    bool dragging_ = false;

    Color allowedMovesHighlightColor_ = kCyan;
    Color playedMoveHighlightColor_ = kGreen;
    Color pulsingColor_ = kRed;

    QString blackSquareSprite_;
    QString whiteSquareSprite_;
    QString whitePawnBlackSquareSprite_;
    QString whitePawnWhiteSquareSprite_;
    QString blackPawnBlackSquareSprite_;
    QString blackPawnWhiteSquareSprite_;
};

}  // namespace quorvane
