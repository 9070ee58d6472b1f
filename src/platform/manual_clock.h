#pragma once
// A clock that moves only when told to, so that tests drive time without sleeping.

#include "platform/clock.h"

namespace quorvane {

class FrameLoop;

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0.0) : now_(start) {}

    [[nodiscard]] double Now() const override { return now_; }

    // Precondition: seconds >= 0 (time never runs backwards).
    void Advance(double seconds);

  private:
    double now_;
};

// For tests: advances the clock by `seconds` in frames of `frameSeconds` (the last one shorter
// if needed, so the total is exact) and steps the loop after each frame.
void AdvanceFrames(ManualClock& clock, FrameLoop& loop, double seconds,
                   double frameSeconds = 1.0 / 60.0);

}  // namespace quorvane
