/*
 * Serves a rendered picture from Qt's application-wide pixmap cache, or on a miss parses the SVG,
 * paints it onto a transparent square and stores the result under path and size.
 */
#include "progress/svg_pixmap.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>

#include "platform/log.h"

namespace quorvane {

QPixmap SvgPixmap(const QString& path, int size) {
    if (path.isEmpty() || size <= 0) {
        return {};
    }
    const QString cacheKey = QStringLiteral("svg:%1@%2").arg(path).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap)) {
        return pixmap;
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        // Failures are not cached, so a later call tries the path again; this set only silences
        // repeats.
        static QSet<QString> warned;
        if (!warned.contains(path)) {
            warned.insert(path);
            log::Warning("Picture " + path.toStdString() + " could not be read");
        }
        return {};
    }
    pixmap = QPixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting has to finish before the pixmap is shared with the cache.
    painter.end();
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

}  // namespace quorvane
