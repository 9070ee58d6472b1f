/*
 * Turns game time into an eased progress, and a progress into the pawn's rectangle.
 */
#include "play/pawn_slide.h"

#include <algorithm>

namespace quorvane {

double PawnSlide::Progress(double now) const {
    // Halfway, 0.075 s into 0.15 s, linear is 0.5 and the result 1 - 0.25 = 0.75. Times outside
    // the slide are clamped.
    const double linear = std::clamp((now - startTime) / duration, 0.0, 1.0);
    const double remaining = 1.0 - linear;
    return 1.0 - remaining * remaining;  // ease-out: fast start, soft landing
}

QRectF SlideRect(const QRectF& from, const QRectF& to, double progress) {
    const QPointF topLeft = from.topLeft() + (to.topLeft() - from.topLeft()) * progress;
    return {topLeft, from.size()};
}

}  // namespace quorvane
