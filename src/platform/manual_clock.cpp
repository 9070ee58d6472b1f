/*
 * Moves test time by hand: AdvanceFrames() splits a span into frames and, for each, moves the
 * clock before stepping the loop, so the step sees the new time.
 */
#include "platform/manual_clock.h"

#include <algorithm>

#include "platform/frame_loop.h"
#include "platform/log.h"

namespace quorvane {

void ManualClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0.0)) {
        log::Warning("ManualClock: ignored a step backwards in time");
        return;
    }
    now_ += seconds;
}

void AdvanceFrames(ManualClock& clock, FrameLoop& loop, double seconds, double frameSeconds) {
    if (!(frameSeconds > 0.0)) {
        log::Warning("AdvanceFrames: the frame length must be positive");
        return;
    }
    // Counting frames rather than subtracting keeps rounding from adding a tiny extra frame.
    double advanced = 0.0;
    while (seconds - advanced > 1e-12) {
        // For 0.05 seconds in frames of 0.02 the steps are 0.02, 0.02 and 0.01.
        const double step = std::min(frameSeconds, seconds - advanced);
        clock.Advance(step);
        advanced += step;
        loop.Step();
    }
}

}  // namespace quorvane
