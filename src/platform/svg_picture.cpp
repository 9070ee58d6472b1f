/*
 * Loads an SVG and paints it centred in the widget, working out the target rectangle anew at each
 * paint.
 */
#include "platform/svg_picture.h"

#include <QPainter>

#include "platform/log.h"

namespace quorvane {

SvgPicture::SvgPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SvgPicture::SetSource(const QString& path) {
    source_ = path;
    if (!renderer_.load(path)) {
        log::Warning(("Cannot load the picture " + path).toStdString());
    }
    // The size hint comes from the picture, so layouts must ask again after a load.
    updateGeometry();
    update();
}

void SvgPicture::SetCover(bool cover) {
    cover_ = cover;
    update();
}

QSize SvgPicture::sizeHint() const {
    return renderer_.isValid() ? renderer_.defaultSize() : QSize(100, 100);
}

QRectF SvgPicture::TargetRect() const {
    const QSizeF picture = renderer_.viewBoxF().size();
    // Without a view box there are no proportions to keep, so the picture fills the widget.
    if (picture.isEmpty()) {
        return rect();
    }
    // A 200x100 picture in a 100x100 widget becomes 100x50 at y = 25, or with cover 200x100 at x =
    // -50, clipped by the widget.
    const QSizeF scaled =
        picture.scaled(size(), cover_ ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {(width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0, scaled.width(),
            scaled.height()};
}

void SvgPicture::paintEvent(QPaintEvent*) {
    if (!renderer_.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_.render(&painter, TargetRect());
}

}  // namespace quorvane
