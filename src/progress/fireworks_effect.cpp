/*
 * Draws five staggered bursts of sparks as a pure function of the time since the widget was shown.
 * A frame step requests a repaint, showEvent notes the starting time, and paintEvent works out
 * each burst from the two, so no state of single sparks is kept.
 */
#include "progress/fireworks_effect.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/frame_loop.h"

namespace quorvane {
namespace {

struct Burst {
    double x;  // fraction of the width
    double y;  // fraction of the height
    // Seconds of game time after the effect is shown.
    double delay;
    QColor colour;
};

constexpr int kSparksPerBurst = 14;
constexpr double kBurstSeconds = 0.9;

const std::array<Burst, 5>& Bursts() {
    static const std::array<Burst, 5> bursts{{
        {0.25, 0.30, 0.00, QColor(0xff, 0xc8, 0x3d)},
        {0.70, 0.22, 0.15, QColor(0x6f, 0xd3, 0xff)},
        {0.50, 0.55, 0.30, QColor(0xff, 0x6f, 0x91)},
        {0.18, 0.70, 0.45, QColor(0x9c, 0xff, 0x7a)},
        {0.80, 0.65, 0.55, QColor(0xff, 0xa0, 0x4a)},
    }};
    return bursts;
}

}  // namespace

FireworksEffect::FireworksEffect(FrameLoop& loop, QWidget* parent) : QWidget(parent), loop_(loop) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    (void)loop_.AddFrameStep(*this, [this] { update(); });
}

void FireworksEffect::showEvent(QShowEvent* event) {
    // Each new showing starts again from zero elapsed time.
    shownAt_ = loop_.GameTime();
    QWidget::showEvent(event);
}

void FireworksEffect::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double elapsed = loop_.GameTime() - shownAt_;
    // The shorter side sets the radius, so bursts stay round: 400 by 300 gives 66 pixels.
    const double reach = 0.22 * std::min(width(), height());
    // Progress runs over 0.9 seconds from the burst's delay: one second in, the burst delayed by
    // 0.55 is at 0.5. A finished burst stays at 1.0, fully spread.
    for (const Burst& burst : Bursts()) {
        // Before its start a burst shows as a fresh flash, so a still picture shows them all.
        const double t = std::clamp((elapsed - burst.delay) / kBurstSeconds, 0.15, 1.0);
        const QPointF centre(burst.x * width(), burst.y * height());
        QColor colour = burst.colour;
        // Opacity falls from 0.895 at the smallest progress to 0.3 at the end, so sparks fade but
        // do not vanish.
        colour.setAlphaF(static_cast<float>(1.0 - 0.7 * t));
        painter.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < kSparksPerBurst; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / kSparksPerBurst;
            const QPointF direction(std::cos(angle), std::sin(angle));
            // Each spark is a line over the outer 45 % of its distance, so the middle opens as the
            // burst grows.
            const QPointF inner = centre + direction * (reach * t * 0.55);
            const QPointF outer = centre + direction * (reach * t);
            painter.drawLine(inner, outer);
        }
    }
}

}  // namespace quorvane
