#pragma once
// The small "Ad" (or "Test ad") badge every advert carries in its top-left corner.

#include <QPainter>
#include <QRect>
#include <QString>

namespace quorvane {

void PaintAdBadge(QPainter& painter, const QRect& area, const QString& label);

}  // namespace quorvane
