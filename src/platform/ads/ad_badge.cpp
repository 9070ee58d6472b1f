/*
 * Draws a yellow rounded label just inside the area's top-left corner, sized from its text, and
 * leaves the painter's state as it was.
 */
#include "platform/ads/ad_badge.h"

#include <QFontMetrics>
#include <algorithm>

namespace quorvane {

void PaintAdBadge(QPainter& painter, const QRect& area, const QString& label) {
    if (label.isEmpty()) {
        return;
    }
    painter.save();
    QFont font = painter.font();
    // A fifth of the area's height, held to 9..14 pixels: 50 gives 10, while 150 gives 14.
    font.setPixelSize(std::clamp(area.height() / 5, 9, 14));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect text = metrics.boundingRect(label);
    const QRect badge(area.left() + 3, area.top() + 3, text.width() + 8, metrics.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 10));
    painter.drawRoundedRect(badge, 3, 3);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(badge, Qt::AlignCenter, label);
    painter.restore();
}

}  // namespace quorvane
