/*
 * Docks a painted strip along the host's bottom edge and reserves its height in the host's
 * contents margin. Showing sets geometry and margin first, a host resize docks a visible strip
 * again, and hiding or destroying it gives the margin back.
 */
#include "platform/ads/banner_widget.h"

#include <QEvent>
#include <QPainter>

#include "platform/ads/ad_badge.h"

namespace quorvane {

BannerWidget::BannerWidget(AdSize size, QWidget& host) : QWidget(&host), host_(host), size_(size) {
    setObjectName("BannerAd");
    setAccessibleName("Advertisement");
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    host_.installEventFilter(this);
}

BannerWidget::~BannerWidget() {
    host_.removeEventFilter(this);
    SetReservedHeight(0);
}

void BannerWidget::SetCreative(const QImage& image, const QString& caption, const QString& label) {
    image_ = image;
    label_ = label;
    setAccessibleDescription(caption);
    update();
}

int BannerWidget::HeightForWidth(int width) const {
    // Adding half the divisor rounds to the nearest pixel: for 320×50 at width 330, 16660 / 320
    // gives 52, where plain division gives 51. The size's width must not be zero.
    return (width * size_.height + size_.width / 2) / size_.width;
}

void BannerWidget::ShowDocked() {
    Dock();
    show();
    raise();
}

void BannerWidget::HideDocked() {
    hide();
    SetReservedHeight(0);
}

void BannerWidget::Dock() {
    const int width = host_.width();
    const int height = HeightForWidth(width);
    setGeometry(0, host_.height() - height, width, height);
    SetReservedHeight(height);
}

// The host's own bottom margin is kept and put back when the banner goes.
void BannerWidget::SetReservedHeight(int height) {
    if (height == reserved_) {
        return;
    }
    // The margins are saved only when nothing is reserved yet, so heights never add up. With a
    // bottom margin of 10, a height of 50 gives 60, a later 100 gives 110, and 0 restores 10.
    if (reserved_ == 0) {
        hostMargins_ = host_.contentsMargins();
    }
    reserved_ = height;
    QMargins margins = hostMargins_;
    margins.setBottom(hostMargins_.bottom() + height);
    host_.setContentsMargins(margins);
}

bool BannerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &host_ && event->type() == QEvent::Resize && isVisible()) {
        Dock();
    }
    // Passed on, so that the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void BannerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image_.isNull()) {
        painter.fillRect(rect(), QColor(0x20, 0x2a, 0x33));
    } else {
        painter.drawImage(rect(), image_);
    }
    PaintAdBadge(painter, rect(), label_);
}

}  // namespace quorvane
