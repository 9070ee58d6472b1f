/*
 * Funnels changes of text, width and limits into Fit, which estimates the font size from one
 * measurement instead of searching for it. Text given through QLabel's own setText is not refitted
 * at once, so callers use SetText.
 */
#include "platform/fit_text_label.h"

#include <QFontMetricsF>
#include <algorithm>

namespace quorvane {

FitTextLabel::FitTextLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    Fit();
}

void FitTextLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    Fit();
}

void FitTextLabel::SetMinPointSize(double size) {
    minPointSize_ = size;
    Fit();
}

void FitTextLabel::SetMaxPointSize(double size) {
    maxPointSize_ = size;
    Fit();
}

void FitTextLabel::SetPointSize(double size) {
    // Qt rejects point sizes of 0 or less, hence the floor of 1. With auto sizing on, the next Fit
    // overwrites this size.
    QFont f = font();
    f.setPointSizeF(std::max(1.0, size));
    setFont(f);
}

void FitTextLabel::SetText(const QString& text) {
    setText(text);
    Fit();
}

// Small enough that a layout may shrink the label; the font then follows.
QSize FitTextLabel::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    return {std::min(hint.width(), 40), hint.height()};
}

void FitTextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void FitTextLabel::Fit() {
    if (autoSize_) {
        SetPointSize(FittingSize());
    }
}

// With limits 8 and 22, text 200 wide at 22 in a label 100 wide gets 22 * 100 / 200 * 0.97 =
// 10.67. The 0.97 leaves room for the estimate's error. At width 50 the result, 5.3, is raised to
// 8 and the text may overflow. std::clamp needs minPointSize_ not to exceed maxPointSize_.
double FitTextLabel::FittingSize() const {
    const double width = contentsRect().width();
    if (text().isEmpty() || width <= 0) {
        return maxPointSize_;
    }
    QFont probe = font();
    probe.setPointSizeF(maxPointSize_);
    const double atMax = QFontMetricsF(probe).horizontalAdvance(text());
    if (atMax <= width) {
        return maxPointSize_;
    }
    // Text width grows about linearly with the point size.
    return std::clamp(maxPointSize_ * width / atMax * 0.97, minPointSize_, maxPointSize_);
}

}  // namespace quorvane
