/*
 * Keeps a small drawing state and paints it over the squares. Each setter compares the new value
 * with the stored one and, when they differ, asks for a repaint of just the areas that change,
 * both where something was and where it will be. paintEvent then draws from that state alone, in a
 * fixed order with later items on top: targets, selection ring, focus ring, sliding pawn, dragged
 * pawn. Pawn pictures come from one cached image per colour.
 */
#include "play/board_overlay.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "play/pawn_slide.h"

namespace quorvane {
namespace {

// Ring and focus sizes as shares of a square's side.
constexpr double kRingInset = 0.06;
constexpr double kRingWidth = 0.08;
constexpr double kFocusInset = 0.02;
constexpr double kFocusWidth = 0.05;
// Target marks: a dot for a free square, a circle round a pawn that can be taken.
constexpr double kDotRadius = 0.13;
constexpr double kCaptureRadius = 0.44;
constexpr double kCaptureWidth = 0.06;
// The fourth value is alpha: 0x8C of 0xFF is about 55 percent, so the square's picture shows
// through the mark.
const QColor kTargetColor(0x10, 0x4A, 0x5C, 0x8C);
// A dragged pawn is drawn a little larger, as if lifted.
constexpr double kLiftScale = 1.12;
// The ring is a warm gold with a dark rim, readable on both woods and round either pawn.
const QColor kRingColor(0xFF, 0xC8, 0x2E);
const QColor kRingRim(0x3A, 0x24, 0x10, 0xD0);
const QColor kFocusColor(0x1E, 0x6F, 0xE8);
const QColor kFocusInner(0xFF, 0xFF, 0xFF, 0xE0);

QRectF Inset(const QRect& square, double share) {
    const double d = square.width() * share;
    return QRectF(square).adjusted(d, d, -d, -d);
}

// The size is in device pixels, but a painter on an image with a pixel ratio works in logical
// units, hence the division below: 90 pixels at ratio 1.5 are filled by a rectangle 60 units wide.
QImage RenderPawn(bool black, QSize pixelSize, qreal ratio) {
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QSvgRenderer renderer(black ? QStringLiteral(":/overlay/black_pawn.svg")
                                : QStringLiteral(":/overlay/white_pawn.svg"));
    if (!renderer.isValid()) {
        log::Warning("Pawn picture cannot be drawn over the board");
        // The transparent image has the requested size, so PawnImage keeps it and the warning is
        // not repeated at every paint.
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize) / ratio));
    return image;
}

}  // namespace

BoardOverlay::BoardOverlay(std::function<QRect(int)> rectOf, QWidget* parent)
    : QWidget(parent), rectOf_(std::move(rectOf)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

std::optional<QRectF> BoardOverlay::SquareArea(std::optional<int> square) const {
    if (!square) {
        return std::nullopt;
    }
    return QRectF(rectOf_(*square));
}

std::optional<QRectF> BoardOverlay::SlidingRect() const {
    if (!sliding_) {
        return std::nullopt;
    }
    return SlideRect(rectOf_(sliding_->from), rectOf_(sliding_->to), sliding_->progress);
}

std::optional<QRectF> BoardOverlay::DraggedRect() const {
    if (!dragged_) {
        return std::nullopt;
    }
    // On a 50 pixel square the lifted pawn is 56 by 56, placed 28 pixels up and left of the
    // centre.
    const QSizeF size = QSizeF(rectOf_(dragged_->from).size()) * kLiftScale;
    return QRectF(dragged_->centre - QPointF(size.width() / 2, size.height() / 2), size);
}

void BoardOverlay::UpdateArea(const std::optional<QRectF>& area) {
    if (area) {
        // The margin covers strokes that spill over the edge: on a 40 pixel square the focus
        // ring's outer line is 4 wide and centred 1.8 inside, so it reaches 0.2 pixels outside.
        update(area->toAlignedRect().adjusted(-3, -3, 3, 3));
    }
}

void BoardOverlay::SetSelectionRing(std::optional<int> square) {
    if (square != selection_) {
        // The old area must be requested before the assignment, because afterwards the previous
        // square is no longer known and its ring would stay on screen.
        UpdateArea(SquareArea(selection_));
        selection_ = square;
        UpdateArea(SquareArea(selection_));
    }
}

void BoardOverlay::SetFocusRing(std::optional<int> square) {
    if (square != focus_) {
        UpdateArea(SquareArea(focus_));
        focus_ = square;
        UpdateArea(SquareArea(focus_));
    }
}

void BoardOverlay::UpdateSquares(std::uint64_t squares) {
    for (int n = 0; squares != 0; ++n, squares >>= 1) {
        if ((squares & 1) != 0) {
            UpdateArea(QRectF(rectOf_(n)));
        }
    }
}

void BoardOverlay::SetTargets(std::uint64_t targets, std::uint64_t occupied) {
    // Occupied squares that are not targets are dropped, so a pawn elsewhere on the board does not
    // count as a change.
    occupied &= targets;
    if (targets == targets_ && occupied == occupied_) {
        return;
    }
    // The first call repaints squares whose mark appears or vanishes, the second targets that
    // switch between dot and circle. Going from targets 0110 to 0011 in binary gives 0101: squares
    // 0 and 2 repaint, and square 1 only if its occupancy changed.
    UpdateSquares(targets_ ^ targets);
    UpdateSquares((occupied_ ^ occupied) & targets);
    targets_ = targets;
    occupied_ = occupied;
}

void BoardOverlay::SetSlidingPawn(std::optional<SlidingPawn> pawn) {
    if (pawn != sliding_) {
        UpdateArea(SlidingRect());
        sliding_ = pawn;
        UpdateArea(SlidingRect());
    }
}

void BoardOverlay::SetDraggedPawn(std::optional<DraggedPawn> pawn) {
    if (pawn != dragged_) {
        UpdateArea(DraggedRect());
        dragged_ = pawn;
        UpdateArea(DraggedRect());
    }
}

void BoardOverlay::paintEvent(QPaintEvent* /*event*/) {
    if (targets_ == 0 && !selection_ && !focus_ && !sliding_ && !dragged_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTargets(painter);
    if (selection_) {
        PaintSelection(painter, rectOf_(*selection_));
    }
    if (focus_) {
        PaintFocus(painter, rectOf_(*focus_));
    }
    if (const auto rect = SlidingRect()) {
        PaintPawn(painter, *rect, sliding_->black);
    }
    if (const auto rect = DraggedRect()) {
        PaintPawn(painter, *rect, dragged_->black);
    }
}

void BoardOverlay::PaintTargets(QPainter& painter) const {
    std::uint64_t targets = targets_;
    // The loop stops once no bits are left, so n stays within 0..63 and the shift of occupied_
    // below remains valid.
    for (int n = 0; targets != 0; ++n, targets >>= 1) {
        if ((targets & 1) == 0) {
            continue;
        }
        const QRectF square(rectOf_(n));
        const double side = square.width();
        if ((occupied_ >> n & 1) != 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kTargetColor, side * kCaptureWidth));
            painter.drawEllipse(square.center(), side * kCaptureRadius, side * kCaptureRadius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kTargetColor);
            painter.drawEllipse(square.center(), side * kDotRadius, side * kDotRadius);
        }
    }
}

void BoardOverlay::PaintSelection(QPainter& painter, const QRect& square) const {
    const double width = std::max(2.0, square.width() * kRingWidth);
    // A pen straddles its path, so half the width is added to the inset: on a 100 pixel square the
    // gold band lies between 6 and 14 pixels from the edge.
    const QRectF ring = Inset(square, kRingInset + kRingWidth / 2);
    const double radius = ring.width() * 0.2;
    painter.setBrush(Qt::NoBrush);
    // Drawn first and 3 pixels wider, the rim stays visible for 1.5 pixels on both sides of the
    // gold.
    painter.setPen(QPen(kRingRim, width + 3.0));
    painter.drawRoundedRect(ring, radius, radius);
    painter.setPen(QPen(kRingColor, width));
    painter.drawRoundedRect(ring, radius, radius);
}

void BoardOverlay::PaintFocus(QPainter& painter, const QRect& square) const {
    const double width = std::max(2.0, square.width() * kFocusWidth);
    const QRectF ring = Inset(square, kFocusInset + kFocusWidth / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusInner, width + 2.0));
    painter.drawRect(ring);
    static const QList<qreal> kDashes{2.0, 1.2};
    QPen dashes(kFocusColor, width, Qt::CustomDashLine);
    // Dash lengths count in pen widths, so the pattern grows with the square. The solid light line
    // underneath shows in the gaps.
    dashes.setDashPattern(kDashes);
    painter.setPen(dashes);
    painter.drawRect(ring);
}

void BoardOverlay::PaintPawn(QPainter& painter, const QRectF& rect, bool black) {
    const qreal ratio = devicePixelRatioF();
    // Rounding up avoids a picture smaller than its rectangle: 67.2 units at ratio 1.5 are 100.8
    // pixels, so 101 are rendered. The minimum of 1 keeps an empty rectangle from producing a null
    // image, which cannot be painted on.
    const QSize pixelSize(std::max(1, static_cast<int>(std::ceil(rect.width() * ratio))),
                          std::max(1, static_cast<int>(std::ceil(rect.height() * ratio))));
    painter.drawImage(rect.topLeft(), PawnImage(black, pixelSize, ratio));
}

const QImage& BoardOverlay::PawnImage(bool black, QSize pixelSize, qreal ratio) {
    QImage& image = black ? blackPawn_ : whitePawn_;
    // The ratio is compared as well, since the same number of pixels covers a different logical
    // size on another screen.
    if (image.size() != pixelSize || image.devicePixelRatio() != ratio) {
        image = RenderPawn(black, pixelSize, ratio);
    }
    return image;
}

}  // namespace quorvane
