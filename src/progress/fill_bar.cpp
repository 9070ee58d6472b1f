/*
 * Paints a rounded track and over it a filled part whose width follows the fraction kept by
 * SetFill, which schedules the repaint.
 */
#include "progress/fill_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quorvane {

FillBar::FillBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(8);
}

void FillBar::SetFill(double fraction) {
    // NaN is tested first because its comparisons are all false, so clamp would let it through.
    fill_ = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

void FillBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = whole.height() / 2.0;
    painter.setBrush(QColor(0x3a, 0x33, 0x2c));
    painter.drawRoundedRect(whole, radius, radius);
    if (fill_ > 0.0) {
        QRectF filled = whole;
        // The filled part is never narrower than it is high, which keeps its ends round: at 120 by
        // 8 the track is 119 by 7, so 1 % gives 7 pixels instead of 1.19.
        filled.setWidth(std::max(whole.height(), whole.width() * fill_));
        painter.setBrush(QColor(0xe8, 0xb9, 0x4a));
        painter.drawRoundedRect(filled, radius, radius);
    }
}

}  // namespace quorvane
