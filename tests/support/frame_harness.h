#pragma once
// A frame loop on a manual clock, for tests of time-driven behaviour:
//
//     FrameHarness frames;
//     frames.loop.StartRoutine(owner, Pulse(frames.loop));
//     frames.Advance(0.3);   // 18 frames of 1/60 s
//
// The loop is declared after the clock, so it is destroyed first.

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"

namespace quorvane {

struct FrameHarness {
    ManualClock clock;
    FrameLoop loop{clock};

    // Frames of `frameSeconds` until `seconds` have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0) {
        AdvanceFrames(clock, loop, seconds, frameSeconds);
    }
    // One frame, `seconds` after the previous one.
    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        loop.Step();
    }
};

}  // namespace quorvane
