/*
 * Covers the host window with one advert picture, its badge and a close button. The widget is a
 * child of the host and filters the host's events to follow its resizes. The button, Escape and
 * the Back key all end in closeRequested, which hides nothing here: that is left to whoever is
 * connected. Other keys and mouse presses are accepted so that they do not travel up to the
 * parent.
 */
#include "platform/ads/interstitial_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "platform/ads/ad_badge.h"

namespace quorvane {

InterstitialWidget::InterstitialWidget(QWidget& host)
    : QWidget(&host), host_(host), close_(new QPushButton(QString::fromUtf8("\u2715"), this)) {
    setObjectName("InterstitialAd");
    setAccessibleName("Advertisement, full screen");
    // Tells Qt that paintEvent covers every pixel, so its background fill must stay or old pixels
    // would show around the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    close_->setObjectName("CloseAdvertisement");
    close_->setAccessibleName("Close advertisement");
    // The button holds the focus; keys it ignores, such as Escape, pass to this parent's
    // keyPressEvent.
    close_->setFocusPolicy(Qt::StrongFocus);
    close_->setStyleSheet(
        "QPushButton { color: white; background: rgba(0,0,0,150); border: 2px solid white;"
        " border-radius: 20px; font-size: 20px; font-weight: bold; }"
        "QPushButton:focus { border-color: #ffd60a; }");
    connect(close_, &QPushButton::clicked, this, &InterstitialWidget::closeRequested);
    hide();
    host_.installEventFilter(this);
}

InterstitialWidget::~InterstitialWidget() {
    host_.removeEventFilter(this);
}

void InterstitialWidget::SetCreative(const QImage& image, const QString& caption,
                                     const QString& label) {
    image_ = image;
    label_ = label;
    setAccessibleDescription(caption);
    update();
}

void InterstitialWidget::ShowOverHost() {
    // The event filter skips resizes while hidden, so the geometry may be out of date until this
    // call.
    FitToHost();
    show();
    raise();
    close_->setFocus(Qt::OtherFocusReason);
}

void InterstitialWidget::FitToHost() {
    setGeometry(host_.rect());
    // A twelfth of the shorter side, kept within 36 to 56: an 800x480 host gives 40, a 1280x720
    // host gives 60 and so 56.
    const int side = std::clamp(std::min(width(), height()) / 12, 36, 56);
    close_->setGeometry(width() - side - 12, 12, side, side);
}

QRect InterstitialWidget::CreativeRect() const {
    if (image_.isNull()) {
        return rect();
    }
    QSize size = image_.size();
    // An 800x400 picture in a 1000x1000 widget becomes 1000x500 at y = 250, leaving background
    // above and below.
    size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

bool InterstitialWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &host_ && event->type() == QEvent::Resize && isVisible()) {
        FitToHost();
    }
    return QWidget::eventFilter(watched, event);
}

void InterstitialWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        emit closeRequested();
        return;
    }
    event->accept();  // nothing reaches the page beneath
}

// Taps on the advert itself are taken here, so the page beneath never sees them.
void InterstitialWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void InterstitialWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool InterstitialWidget::focusNextPrevChild(bool) {
    // Tab and Shift+Tab from the button arrive here too; returning true ends the search, so focus
    // cannot move to the page beneath.
    close_->setFocus(Qt::TabFocusReason);
    return true;
}

void InterstitialWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x10, 0x16, 0x1c));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = CreativeRect();
    if (!image_.isNull()) {
        painter.drawImage(area, image_);
    }
    PaintAdBadge(painter, area, label_);
}

}  // namespace quorvane
