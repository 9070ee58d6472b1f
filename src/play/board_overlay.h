#pragma once
// Drawn over the board's squares: the ring round the selected pawn, the keyboard focus ring,
// and a pawn that is sliding to its square or being dragged. It paints only what the board
// tells it, placing squares through the board's own geometry at paint time (so a resize or a
// turned grid needs no update), and lets every mouse event through to the squares. Painting
// allocates only when the cell size changes (the pawn pictures are rendered once per size).
// Main thread only.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace quorvane {

class BoardOverlay : public QWidget {
    Q_OBJECT

  public:
    // rectOf gives a square's rectangle (0..63) in the overlay's coordinates.
    BoardOverlay(std::function<QRect(int)> rectOf, QWidget* parent = nullptr);

    struct SlidingPawn {
        int from = 0;
        int to = 0;
        bool black = false;
        double progress = 0.0;  // 0..1
        bool operator==(const SlidingPawn&) const = default;
    };
    struct DraggedPawn {
        int from = 0;
        QPointF centre;
        bool black = false;
        bool operator==(const DraggedPawn&) const = default;
    };

    void SetSelectionRing(std::optional<int> square);
    void SetFocusRing(std::optional<int> square);
    // Squares marked as possible moves (bit n for square n): a dot on an empty one, a circle
    // round a pawn that can be taken; drawn on top of the tint so that targets read at a glance.
    void SetTargets(std::uint64_t targets, std::uint64_t occupied);
    void SetSlidingPawn(std::optional<SlidingPawn> pawn);
    void SetDraggedPawn(std::optional<DraggedPawn> pawn);

    [[nodiscard]] std::uint64_t targets() const { return targets_; }
    [[nodiscard]] std::optional<int> selectionRing() const { return selection_; }
    [[nodiscard]] std::optional<int> focusRing() const { return focus_; }
    [[nodiscard]] const std::optional<SlidingPawn>& slidingPawn() const { return sliding_; }
    [[nodiscard]] const std::optional<DraggedPawn>& draggedPawn() const { return dragged_; }
    // Where a floating pawn is drawn now, if any.
    [[nodiscard]] std::optional<QRectF> SlidingRect() const;
    [[nodiscard]] std::optional<QRectF> DraggedRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintSelection(QPainter& painter, const QRect& square) const;
    void PaintFocus(QPainter& painter, const QRect& square) const;
    void PaintTargets(QPainter& painter) const;
    void UpdateSquares(std::uint64_t squares);
    void PaintPawn(QPainter& painter, const QRectF& rect, bool black);
    [[nodiscard]] const QImage& PawnImage(bool black, QSize pixelSize, qreal ratio);
    void UpdateArea(const std::optional<QRectF>& area);
    [[nodiscard]] std::optional<QRectF> SquareArea(std::optional<int> square) const;

    std::function<QRect(int)> rectOf_;
    std::uint64_t targets_ = 0;
    std::uint64_t occupied_ = 0;
    std::optional<int> selection_;
    std::optional<int> focus_;
    std::optional<SlidingPawn> sliding_;
    std::optional<DraggedPawn> dragged_;
    QImage whitePawn_;
    QImage blackPawn_;
};

}  // namespace quorvane
