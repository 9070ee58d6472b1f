#pragma once
// An SVG picture (a resource path) rendered at a square size, cached by path and size.
// A missing or unreadable picture gives a null pixmap and one warning per path.

#include <QPixmap>
#include <QString>

namespace quorvane {

[[nodiscard]] QPixmap SvgPixmap(const QString& path, int size);

}  // namespace quorvane
