#include "play/board.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "play/grid_container.h"

namespace quorvane {
namespace {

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
    connect(grid_, &GridContainer::cellSizeChanged, this, &Board::ScaleLabels);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize Board::sizeHint() const {
    return grid_->sizeHint();
}

void Board::showEvent(QShowEvent* event) {
    InitSquaresIfNotDone();
    QWidget::showEvent(event);
}

void Board::InitSquaresIfNotDone() {
    if (allSquares_.size() != kSquareCount) {
        AddSquares(*grid_);
    }
}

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
        (void)square.OnClick.Subscribe(
            [this](Square& sender, const EmptyEventArgs& e) { SquareClicked(sender, e); });
        allSquares_[number] = &square;
    }
    AddLabel(&MakeLabelElement, parent, rankText);
}

void Board::AddFileNamesRow(LabelTemplate labelTemplate, GridContainer& parent) {
    AddLabel(labelTemplate, parent, "");
    for (int i = 0; i < 8; ++i) {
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
    const int pixels = std::max(1, static_cast<int>(cellSize * kLabelFontShare));
    for (QLabel* text : frameTexts_) {
        QFont font = text->font();
        font.setPixelSize(pixels);
        text->setFont(font);
    }
}

void Board::NewGame(bool whiteAtTheBottom) {
    InitSquaresIfNotDone();
    for (const auto& [number, square] : allSquares_) {
        square->Unhiglight();
        PlaceStartingPawn(*square);
    }
    if (whiteAtTheBottom == whiteAtTheBottom_) {
        return;
    }
    ReverseGrid();
    whiteAtTheBottom_ = whiteAtTheBottom;
}

// Raising a child moves it to the end of the child list; raising them from the last to the
// first leaves them in exactly the reverse order, which turns the board by half a turn.
void Board::ReverseGrid() {
    const QList<QWidget*> elements = grid_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        (*it)->raise();
    }
    grid_->Relayout();
}

// Black's pawns on rank 7 (squares 8-15), White's on rank 2 (48-55), every other square empty.
void Board::PlaceStartingPawn(Square& square) {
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
    return *allSquares_.at(number);
}

void Board::MakeMove(const Move& move) {
    SquareAt(move.From).ClearPawn();
    SquareAt(move.To).SetPawn(move.IsBlack);
    if (move.Type == MoveType::ENPASSANT) {
        SquareAt(move.GetCaptureSquare()).ClearPawn();
    }
}

void Board::HighlightSquaresForHint(std::span<const Move> moves, bool enable) {
    for (const Move& move : moves) {
        Square& target = SquareAt(move.To);
        if (enable) {
            target.Highlight(allowedMovesHighlightColor_);
        } else {
            target.Unhiglight();
        }
    }
}

void Board::HighlightSquaresForMove(const std::optional<Move>& move, bool enable, bool pulsate) {
    if (!move) {
        return;
    }
    Square& from = SquareAt(move->From);
    Square& to = SquareAt(move->To);
    if (!enable) {
        from.Unhiglight();
        to.Unhiglight();
    } else if (pulsate) {
        loop_.StartRoutine(*this, HighlightMoveWithAnim(*move));
    } else {
        from.Highlight(playedMoveHighlightColor_);
        to.Highlight(playedMoveHighlightColor_);
    }
}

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

void Board::SquareClicked(Square& sender, const EmptyEventArgs& /*e*/) {
    if (!OnSquareClicked.HasSubscribers()) {
        return;
    }
    OnSquareClicked.Raise(*this, BoardEventArgs{&sender});
}

}  // namespace quorvane
