// Counts heap allocations around frames of the loop. The counting allocator replaces the global
// one, which is why this is a program of its own.

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/frame_loop.h"
#include "platform/main_thread_queue.h"
#include "platform/manual_clock.h"
#include "support/allocation_counter.h"

namespace quorvane {
namespace {

// Never ends, and each round uses both a timed wait and an end-of-frame wait. At 60 frames a
// second, 0.05 seconds is about three frames, so 600 frames cover many rounds.
Routine Forever(FrameLoop& loop) {
    for (;;) {
        co_await loop.WaitGameSeconds(0.05);
        co_await loop.WaitEndOfFrame();
    }
}

// Returns only what was allocated while stepping, so setup done before the call does not count.
// The clock moves before each step, and 600 frames make ten seconds.
long AllocationsDuring(ManualClock& clock, FrameLoop& loop, int frames) {
    const long before = test::AllocationCount();
    for (int i = 0; i < frames; ++i) {
        clock.Advance(1.0 / 60.0);
        loop.Step();
    }
    return test::AllocationCount() - before;
}

TEST(FrameLoopAllocationTest, FramesWithFrameStepsButNoWaitsAllocateNothing) {
    ManualClock clock;
    FrameLoop loop(clock);
    QWidget page;
    page.show();
    QWidget hidden;
    int steps = 0;
    loop.AddFrameStep(page, [&] { ++steps; });
    loop.AddFrameStep(hidden, [&] { ++steps; });
    EXPECT_EQ(AllocationsDuring(clock, loop, 600), 0);
    // Only the shown page's step runs; if the hidden one ran too, this would be 1200.
    EXPECT_EQ(steps, 600);
}

TEST(FrameLoopAllocationTest, DrainingTheMainThreadQueueAllocatesNothingWhenItIsEmpty) {
    ManualClock clock;
    FrameLoop loop(clock);
    MainThreadQueue queue;
    loop.DrainEveryFrame(&queue);
    int runs = 0;
    queue.Post([&] { ++runs; });  // warms the queue's buffers up
    // Runs the posted job outside the measured frames.
    static_cast<void>(AllocationsDuring(clock, loop, 2));
    EXPECT_EQ(AllocationsDuring(clock, loop, 600), 0);
    EXPECT_EQ(runs, 1);
}

TEST(FrameLoopAllocationTest, ARunningRoutineAllocatesOnlyWhileTheLoopWarmsUp) {
    ManualClock clock;
    FrameLoop loop(clock);
    QObject owner;
    loop.StartRoutine(owner, Forever(loop));
    // Ten frames are enough for the routine to go through both kinds of wait before measuring
    // starts.
    static_cast<void>(AllocationsDuring(clock, loop, 10));
    EXPECT_EQ(AllocationsDuring(clock, loop, 600), 0);
}

}  // namespace
}  // namespace quorvane
