/*
 * Shows an 8 by 8 board of pawns framed by labels, applies the moves it is given without judging
 * them, and reports chosen squares through OnSquareClicked. Squares are numbered 0 (a8) to 63 (h1)
 * whichever way the board is turned. The squares hold the position, while slides and drags change
 * just their pictures and draw the moving pawn on the overlay, so both are ended before the
 * position changes. Taps, drops and keys all arrive as clicks on a square. Slides and pulses are
 * frame loop routines that end with their owner object.
 */
#include "play/board.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "play/board_accessible.h"
#include "play/board_overlay.h"
#include "play/grid_container.h"

namespace quorvane {
namespace {

// Eight squares plus a label at either end of each row and column.
constexpr int kGridSide = 10;
constexpr int kSquareCount = 64;
constexpr double kPulseSeconds = 0.15;
constexpr int kPulseFlashes = 2;
// The frame's numbers and letters take this share of a cell's height.
constexpr double kLabelFontShare = 0.42;
const QColor kFrameColor(0x4A, 0x30, 0x20);

}  // namespace

Board::Board(FrameLoop& loop, QWidget* parent)
    : QWidget(parent),
      loop_(loop),
      grid_(new GridContainer(kGridSide, this)),
      overlay_(new BoardOverlay([this](int number) { return SquareRect(number); }, this)),
      pulseOwner_(std::make_unique<QObject>()),
      slideOwner_(std::make_unique<QObject>()),
      blackSquareSprite_(":/board/dark_square.svg"),
      whiteSquareSprite_(":/board/light_square.svg"),
      whitePawnBlackSquareSprite_(":/board/white_pawn_dark_square.svg"),
      whitePawnWhiteSquareSprite_(":/board/white_pawn_light_square.svg"),
      blackPawnBlackSquareSprite_(":/board/black_pawn_dark_square.svg"),
      blackPawnWhiteSquareSprite_(":/board/black_pawn_light_square.svg") {
    grid_->setObjectName("Grid");
    grid_->SetBackgroundColor(kFrameColor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // The labels' font follows the cell size, which changes whenever the grid is laid out at
    // another size.
    connect(grid_, &GridContainer::cellSizeChanged, this, &Board::ScaleLabels);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    BoardAccessible::Install();
    setAccessibleName(tr("Board"));
    setAccessibleDescription(tr("Arrow keys choose a square, Enter or Space plays it"));
    overlay_->setObjectName("BoardOverlay");
    overlay_->raise();
}

void Board::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay is not in the layout, so nothing else would keep it as large as the board.
    overlay_->setGeometry(rect());
}

// A square's geometry is relative to the grid, so it is shifted into the board's coordinates,
// which the overlay and the mouse code use. An unknown number, or any number before the squares
// are made, gives an empty rectangle.
QRect Board::SquareRect(int number) const {
    const auto found = allSquares_.find(number);
    if (found == allSquares_.end()) {
        return {};
    }
    return found->second->geometry().translated(grid_->pos());
}

QSize Board::sizeHint() const {
    return grid_->sizeHint();
}

void Board::showEvent(QShowEvent* event) {
    InitSquaresIfNotDone();
    QWidget::showEvent(event);
}

// The squares are made at first need, be it the first show, a new game or a key press. Further
// calls do nothing once all 64 are there.
void Board::InitSquaresIfNotDone() {
    if (allSquares_.size() != kSquareCount) {
        AddSquares(*grid_);
    }
}

// The grid is filled in creation order: a row of ten labels, eight rows of label, eight squares
// and label, then ten labels again, which makes 100 cells. Rank 8 comes first, so a fresh board
// has White at the bottom.
void Board::AddSquares(GridContainer& parent) {
    allSquares_.clear();
    frameTexts_.clear();
    AddFileNamesRow(&MakeLabelElement, parent);
    for (int row = 0; row < 8; ++row) {
        AddBoardRow(row, parent);
    }
    AddFileNamesRow(&MakeLabelElement, parent);
    whiteAtTheBottom_ = true;
    parent.Relayout();
    ScaleLabels(parent.cellSize());
}

void Board::AddBoardRow(int row, GridContainer& parent) {
    const QString rankText = QString::number(8 - row);
    AddLabel(&MakeLabelElement, parent, rankText);
    for (int column = 0; column < 8; ++column) {
        const int number = 8 * row + column;
        // a1 is row 7, column 0; the sum 7 is odd, so it is dark, as on a real board.
        const bool dark = ((row + column) & 1) != 0;
        Square& square = *MakeSquareElement(parent);
        if (dark) {
            square.Init(number, true, whitePawnBlackSquareSprite_, blackPawnBlackSquareSprite_,
                        blackSquareSprite_);
        } else {
            square.Init(number, false, whitePawnWhiteSquareSprite_, blackPawnWhiteSquareSprite_,
                        whiteSquareSprite_);
        }
        PlaceStartingPawn(square);
        // The board sees a square's mouse events before the square does, which is how it can turn
        // a press into a drag.
        square.installEventFilter(this);
        (void)square.OnClick.Subscribe(
            [this](Square& sender, const EmptyEventArgs& e) { SquareClicked(sender, e); });
        allSquares_[number] = &square;
    }
    AddLabel(&MakeLabelElement, parent, rankText);
}

void Board::AddFileNamesRow(LabelTemplate labelTemplate, GridContainer& parent) {
    AddLabel(labelTemplate, parent, "");
    for (int i = 0; i < 8; ++i) {
        // 65 is the character code of A, so the columns run from A to H.
        AddLabel(labelTemplate, parent, QString(QChar(65 + i)));
    }
    AddLabel(labelTemplate, parent, "");
}

QWidget* Board::AddLabel(LabelTemplate labelTemplate, GridContainer& parent, const QString& text) {
    QWidget* element = labelTemplate(parent);
    auto& textElement = FindByName<QLabel>(*element, "Label");
    textElement.setText(text);
    frameTexts_.push_back(&textElement);
    return element;
}

void Board::ScaleLabels(int cellSize) {
    // A cell of 60 gives 25 pixels. The lower bound of 1 is there because Qt rejects a font size
    // of zero, which a tiny cell would give.
    const int pixels = std::max(1, static_cast<int>(cellSize * kLabelFontShare));
    for (QLabel* text : frameTexts_) {
        QFont font = text->font();
        font.setPixelSize(pixels);
        text->setFont(font);
    }
}

void Board::NewGame(bool whiteAtTheBottom) {
    InitSquaresIfNotDone();
    // A slide or drag has to end before the pawns are set up, because ending it repaints squares
    // from the pawns they hold.
    FinishSlide();
    CancelDrag();
    ShowSelection(std::nullopt);
    for (const auto& [number, square] : allSquares_) {
        square->Unhiglight();
        square->SetMark(SquareMark::NONE);
        PlaceStartingPawn(*square);
    }
    // The marks were just cleared, so this also empties the overlay's targets.
    ShowTargets();
    // The keyboard starts on the user's e-pawn.
    focusSquare_ = whiteAtTheBottom ? 52 : 12;
    if (focusRingShown_) {
        overlay_->SetFocusRing(focusSquare_);
    }
    // The grid is reversed only when the side at the bottom changes; reversing it again would turn
    // the board back.
    if (whiteAtTheBottom == whiteAtTheBottom_) {
        return;
    }
    ReverseGrid();
    whiteAtTheBottom_ = whiteAtTheBottom;
}

// Raising a child moves it to the end of the child list; raising them from the last to the
// first leaves them in exactly the reverse order, which turns the board by half a turn.
void Board::ReverseGrid() {
    // This list is a copy, so raising children does not disturb the loop. It holds labels and
    // squares alike, so the frame turns along with the board: child 0 becomes child 99.
    const QList<QWidget*> elements = grid_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        (*it)->raise();
    }
    grid_->Relayout();
}

// Black's pawns on rank 7 (squares 8-15), White's on rank 2 (48-55), every other square empty.
void Board::PlaceStartingPawn(Square& square) {
    // Squares 0-7 are rank 8 and 56-63 rank 1; for example 12 / 8 = 1 gives rank 7.
    const int rank = 8 - square.number() / 8;
    if (rank == 7) {
        square.SetPawn(true);
    } else if (rank == 2) {
        square.SetPawn(false);
    } else {
        square.ClearPawn();
    }
}

Square& Board::SquareAt(int number) const {
    // Throws when the square does not exist, so callers must make sure the squares have been made.
    return *allSquares_.at(number);
}

void Board::MakeMove(const Move& move) {
    // A pawn still on its way lands before the next one moves.
    FinishSlide();
    CancelDrag();
    SquareAt(move.From).ClearPawn();
    SquareAt(move.To).SetPawn(move.IsBlack);
    // En passant is the one capture where the taken pawn does not stand on the target square, so
    // setting the mover there does not replace it.
    if (move.Type == MoveType::ENPASSANT) {
        SquareAt(move.GetCaptureSquare()).ClearPawn();
    }
    // The overlay tells empty targets from occupied ones, so it needs the new position even if no
    // mark changed.
    ShowTargets();
    if (ShouldSlide()) {
        StartSlide(move);
    }
}

// Mirrors MakeMove() but without a slide. The target square gets the taken pawn back after a plain
// capture and is emptied otherwise; after en passant the taken pawn returns to its own square.
void Board::UndoMove(const Move& move) {
    FinishSlide();
    CancelDrag();
    SquareAt(move.From).SetPawn(move.IsBlack);
    if (move.Type == MoveType::CAPTURE) {
        SquareAt(move.To).SetPawn(move.CapturedColorIsBlack());
    } else {
        SquareAt(move.To).ClearPawn();
    }
    if (move.Type == MoveType::ENPASSANT) {
        SquareAt(move.GetCaptureSquare()).SetPawn(move.CapturedColorIsBlack());
    }
    ShowTargets();
}

// Packs the marked squares into two bit sets where bit n stands for square n. With possible moves
// to 28 (empty) and 21 (holding a pawn), targets has bits 21 and 28 and occupied has bit 21. Call
// it after any change of marks or pawns.
void Board::ShowTargets() {
    std::uint64_t targets = 0;
    std::uint64_t occupied = 0;
    for (const auto& [number, square] : allSquares_) {
        if (square->mark() == SquareMark::POSSIBLE_MOVE) {
            targets |= std::uint64_t{1} << number;
            occupied |= square->hasPawn() ? std::uint64_t{1} << number : 0;
        }
    }
    overlay_->SetTargets(targets, occupied);
}

// Brings a square's picture back in line with the pawn it holds, after a slide or drag has made it
// show something else.
void Board::ShowOwnPicture(Square& square) {
    if (!square.hasPawn()) {
        square.SetPicture(square.squareSprite());
    } else {
        square.SetPicture(square.pawnColorBlack() ? square.blackPawnSprite()
                                                  : square.whitePawnSprite());
    }
}

bool Board::ShouldSlide() const {
    // A slide is measured in game time, so it is not started while the time scale is zero; a
    // hidden board has nobody to show it to.
    return animationsEnabled_ && !suppressSlide_ && loop_.TimeScale() > 0.0 && isVisible();
}

// The squares already hold the new position; until the pawn lands, the target keeps showing what
// stood there (the pawn about to be taken, or nothing) and a pawn taken en passant stays.
void Board::StartSlide(const Move& move) {
    Square& to = SquareAt(move.To);
    const bool capturedBlack = move.CapturedColorIsBlack();
    to.SetPicture(move.Type == MoveType::CAPTURE
                      ? (capturedBlack ? to.blackPawnSprite() : to.whitePawnSprite())
                      : to.squareSprite());
    if (move.Type == MoveType::ENPASSANT) {
        Square& taken = SquareAt(move.GetCaptureSquare());
        taken.SetPicture(capturedBlack ? taken.blackPawnSprite() : taken.whitePawnSprite());
    }
    slidingMove_ = move;
    slide_ = PawnSlide{move.From, move.To, move.IsBlack, loop_.GameTime(), kSlideSeconds};
    overlay_->SetSlidingPawn(BoardOverlay::SlidingPawn{move.From, move.To, move.IsBlack, 0.0});
    // A new owner also ends a routine still tied to the old one, so two slides cannot run
    // together.
    slideOwner_ = std::make_unique<QObject>();
    loop_.StartRoutine(*slideOwner_, RunSlide());
}

// Moves the overlay's pawn once a frame. StartSlide() has already drawn it at progress 0, so
// waiting first leaves no gap.
Routine Board::RunSlide() {
    for (;;) {
        co_await loop_.WaitEndOfFrame();
        const double progress = slide_.Progress(loop_.GameTime());
        if (progress >= 1.0) {
            break;
        }
        overlay_->SetSlidingPawn(
            BoardOverlay::SlidingPawn{slide_.from, slide_.to, slide_.black, progress});
    }
    EndSlide();
}

// Does nothing when no slide is under way. It leaves `slideOwner_` alone because RunSlide() calls
// it, and replacing the owner there would destroy the routine that is still running.
void Board::EndSlide() {
    if (!slidingMove_) {
        return;
    }
    // A copy is needed because the reset on the next line destroys the stored move.
    const Move move = *slidingMove_;
    slidingMove_.reset();
    overlay_->SetSlidingPawn(std::nullopt);
    ShowOwnPicture(SquareAt(move.To));
    if (move.Type == MoveType::ENPASSANT) {
        ShowOwnPicture(SquareAt(move.GetCaptureSquare()));
    }
}

void Board::FinishSlide() {
    if (slidingMove_) {
        slideOwner_ = std::make_unique<QObject>();  // ends the routine without resuming it
        EndSlide();
    }
}

void Board::StopPulses() {
    // Ends the flashing but does not touch the highlights, so a pulse cut short leaves the squares
    // in the colour they had at that moment.
    pulseOwner_ = std::make_unique<QObject>();
}

void Board::ShowSelection(std::optional<int> square) {
    // Choosing the selected square again changes nothing; std::nullopt clears the selection.
    if (square == selected_) {
        return;
    }
    if (selected_) {
        SquareAt(*selected_).SetSelected(false);
    }
    selected_ = square;
    if (selected_) {
        SquareAt(*selected_).SetSelected(true);
    }
    overlay_->SetSelectionRing(selected_);
}

void Board::HighlightSquaresForHint(std::span<const Move> moves, bool enable) {
    for (const Move& move : moves) {
        Square& target = SquareAt(move.To);
        if (enable) {
            target.Highlight(allowedMovesHighlightColor_);
        } else {
            target.Unhiglight();
        }
        target.SetMark(enable ? SquareMark::POSSIBLE_MOVE : SquareMark::NONE);
    }
    ShowTargets();
}

// Does nothing without a move, and `pulsate` matters only when enabling. Disabling clears marks
// and highlights but does not end a running pulse; StopPulses() does that.
void Board::HighlightSquaresForMove(const std::optional<Move>& move, bool enable, bool pulsate) {
    if (!move) {
        return;
    }
    Square& from = SquareAt(move->From);
    Square& to = SquareAt(move->To);
    const SquareMark mark = enable ? SquareMark::LAST_MOVE : SquareMark::NONE;
    from.SetMark(mark);
    to.SetMark(mark);
    ShowTargets();
    if (!enable) {
        from.Unhiglight();
        to.Unhiglight();
    } else if (pulsate) {
        loop_.StartRoutine(*pulseOwner_, HighlightMoveWithAnim(*move));
    } else {
        from.Highlight(playedMoveHighlightColor_);
        to.Highlight(playedMoveHighlightColor_);
    }
}

// The move is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait. Two flashes of 0.15 s on and 0.15 s off take 0.6 s
// of game time, then the steady colour stays.
Routine Board::HighlightMoveWithAnim(Move move) {
    Square& from = SquareAt(move.From);
    Square& to = SquareAt(move.To);
    for (int i = 0; i < kPulseFlashes; ++i) {
        from.Highlight(pulsingColor_);
        to.Highlight(pulsingColor_);
        co_await loop_.WaitGameSeconds(kPulseSeconds);
        from.Unhiglight();
        to.Unhiglight();
        co_await loop_.WaitGameSeconds(kPulseSeconds);
    }
    from.Highlight(playedMoveHighlightColor_);
    to.Highlight(playedMoveHighlightColor_);
}

void Board::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            MoveFocus(-1, 0);
            break;
        case Qt::Key_Down:
            MoveFocus(1, 0);
            break;
        case Qt::Key_Left:
            MoveFocus(0, -1);
            break;
        case Qt::Key_Right:
            MoveFocus(0, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            InitSquaresIfNotDone();
            ShowFocusRing(true);
            // A key press takes the same path as a mouse click, so listeners need not tell them
            // apart.
            SquareAt(focusSquare_).NotifyClick();
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returning here skips the accept below, so keys the board does not use can travel on
            // to its parent.
            return;
    }
    event->accept();
}

// Screen directions: with Black at the bottom the grid is turned, so up on the screen is
// towards rank 1 and right towards the a-file.
void Board::MoveFocus(int screenRows, int screenColumns) {
    InitSquaresIfNotDone();
    // With Black at the bottom and the focus on 12 (e7), Up gives row 1 + 1 = 2, square 20 (e6),
    // and Right gives column 4 - 1 = 3, square 11 (d7).
    const int turn = whiteAtTheBottom_ ? 1 : -1;
    const int row = std::clamp(focusSquare_ / 8 + screenRows * turn, 0, 7);
    // Rows and columns are clamped separately, so the focus stops at an edge and does not wrap to
    // the next row.
    const int column = std::clamp(focusSquare_ % 8 + screenColumns * turn, 0, 7);
    focusSquare_ = row * 8 + column;
    ShowFocusRing(true);
    // Qt's keyboard focus stays on the board itself, so screen readers have to be told which
    // square is now current.
    QAccessibleEvent focus(&SquareAt(focusSquare_), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void Board::ShowFocusRing(bool shown) {
    // Hiding the ring leaves `focusSquare_` as it is, so the keyboard later goes on from the same
    // square.
    focusRingShown_ = shown && hasFocus();
    overlay_->SetFocusRing(focusRingShown_ ? std::optional<int>(focusSquare_) : std::nullopt);
}

void Board::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Focus gained by a mouse click shows no ring; it is for people who arrive by keyboard.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        ShowFocusRing(true);
    }
}

void Board::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    ShowFocusRing(false);
}

bool Board::eventFilter(QObject* watched, QEvent* event) {
    auto* square = qobject_cast<Square*>(watched);
    const QEvent::Type type = event->type();
    if (square != nullptr && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                              type == QEvent::MouseButtonRelease)) {
        return FilterSquareMouse(*square, static_cast<QMouseEvent&>(*event));
    }
    return QWidget::eventFilter(watched, event);
}

// While the button is held every mouse event goes to the pressed square; positions are mapped
// into the board's coordinates to find the square under the pointer.
bool Board::FilterSquareMouse(Square& square, QMouseEvent& event) {
    const QPoint boardPoint = square.mapTo(this, event.position().toPoint());
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            if (event.button() == Qt::LeftButton) {
                ShowFocusRing(false);
                pressedSquare_ = square.number();
                pressPoint_ = boardPoint;
            }
            // The press goes on to the square, so a press without a drag still ends as an ordinary
            // click.
            return false;
        case QEvent::MouseMove:
            if (dragging_) {
                overlay_->SetDraggedPawn(BoardOverlay::DraggedPawn{
                    overlay_->draggedPawn()->from, boardPoint, overlay_->draggedPawn()->black});
                return true;
            }
            // Movement shorter than the system's drag distance does not start a drag, so a
            // slightly shaky tap still counts as a tap.
            if (pressedSquare_ == square.number() && (event.buttons() & Qt::LeftButton) &&
                (boardPoint - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
                BeginDrag(square, boardPoint);
                // If the pawn was not picked up, the square gets the event as usual. BeginDrag()
                // has cleared the press, so the drag is not tried again until the next one.
                return dragging_;
            }
            return false;
        case QEvent::MouseButtonRelease:
            pressedSquare_.reset();
            if (dragging_ && event.button() == Qt::LeftButton) {
                // The square does not see this release, so its pressed state has to be cleared by
                // hand.
                square.setDown(false);
                Drop(boardPoint);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Only the pawns of the colour at the bottom (the user's) can be picked up. Picking one up taps
// it, as the first of two taps would; it is carried only if that selected it.
void Board::BeginDrag(Square& square, QPoint boardPoint) {
    pressedSquare_.reset();
    // With White at the bottom this turns away black pawns (true == true), with Black at the
    // bottom white ones (false == false).
    if (!square.hasPawn() || square.pawnColorBlack() == whiteAtTheBottom_) {
        return;
    }
    if (selected_ != square.number()) {
        square.NotifyClick();
    }
    // The click's listeners decide whether the square becomes selected, through ShowSelection(),
    // so this has to be asked again.
    if (selected_ != square.number()) {
        return;
    }
    // If this pawn is still sliding in, ending the slide repaints its square, so that must happen
    // before the square is shown empty.
    FinishSlide();
    dragging_ = true;
    square.setDown(false);
    square.SetPicture(square.squareSprite());
    overlay_->SetDraggedPawn(
        BoardOverlay::DraggedPawn{square.number(), boardPoint, square.pawnColorBlack()});
}

// Released on a possible move, the pawn plays it (the second tap); anywhere else it goes back.
void Board::Drop(QPoint boardPoint) {
    // Read first, because CancelDrag() clears the dragged pawn.
    const int from = overlay_->draggedPawn()->from;
    CancelDrag();
    Square* target = SquareUnder(boardPoint);
    if (target == nullptr || target->number() == from ||
        target->mark() != SquareMark::POSSIBLE_MOVE) {
        return;
    }
    // The pawn is already where it lands: no slide from its old square.
    suppressSlide_ = true;
    // The flag covers just this call, so the listener has to make the move before it returns for
    // the slide to be left out.
    target->NotifyClick();
    suppressSlide_ = false;
}

void Board::CancelDrag() {
    // This is cleared even without a drag, so a press made before the position changed cannot turn
    // into a drag afterwards.
    pressedSquare_.reset();
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    // The overlay holds the only record of the pawn's origin, so the picture is restored before
    // that record is cleared.
    ShowOwnPicture(SquareAt(overlay_->draggedPawn()->from));
    overlay_->SetDraggedPawn(std::nullopt);
}

// Compares actual rectangles, so it works with the board turned either way. The frame and points
// outside the board give null.
Square* Board::SquareUnder(QPoint boardPoint) const {
    for (const auto& [number, square] : allSquares_) {
        if (SquareRect(number).contains(boardPoint)) {
            return square;
        }
    }
    return nullptr;
}

void Board::SquareClicked(Square& sender, const EmptyEventArgs& /*e*/) {
    if (!OnSquareClicked.HasSubscribers()) {
        return;
    }
    OnSquareClicked.Raise(*this, BoardEventArgs{&sender});
}

}  // namespace quorvane
