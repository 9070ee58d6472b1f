#pragma once
// One pawn sliding from its square to the square it moved to, in game time: where it is drawn
// at a given moment. A plain value; the board runs it on its frame loop.

#include <QRectF>

namespace quorvane {

struct PawnSlide {
    int from = 0;
    int to = 0;
    bool black = false;
    double startTime = 0.0;  // game seconds
    double duration = 0.15;  // game seconds, > 0

    // 0 at the start, 1 from the end on; eased so the pawn settles softly on its square.
    [[nodiscard]] double Progress(double now) const;
    [[nodiscard]] bool Finished(double now) const { return Progress(now) >= 1.0; }
};

// The rectangle between the two squares' rectangles at a progress of 0..1.
[[nodiscard]] QRectF SlideRect(const QRectF& from, const QRectF& to, double progress);

}  // namespace quorvane
