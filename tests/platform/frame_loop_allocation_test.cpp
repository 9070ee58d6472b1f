// Counts heap allocations around frames of the loop. The replaced global allocator is why
// this is a program of its own.

#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/frame_loop.h"
#include "platform/main_thread_queue.h"
#include "platform/manual_clock.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace quorvane {
namespace {

Routine Forever(FrameLoop& loop) {
    for (;;) {
        co_await loop.WaitGameSeconds(0.05);
        co_await loop.WaitEndOfFrame();
    }
}

long AllocationsDuring(ManualClock& clock, FrameLoop& loop, int frames) {
    const long before = allocations.load();
    for (int i = 0; i < frames; ++i) {
        clock.Advance(1.0 / 60.0);
        loop.Step();
    }
    return allocations.load() - before;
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
    EXPECT_EQ(steps, 600);
}

TEST(FrameLoopAllocationTest, DrainingTheMainThreadQueueAllocatesNothingWhenItIsEmpty) {
    ManualClock clock;
    FrameLoop loop(clock);
    MainThreadQueue queue;
    loop.DrainEveryFrame(&queue);
    int runs = 0;
    queue.Post([&] { ++runs; });  // warms the queue's buffers up
    static_cast<void>(AllocationsDuring(clock, loop, 2));
    EXPECT_EQ(AllocationsDuring(clock, loop, 600), 0);
    EXPECT_EQ(runs, 1);
}

TEST(FrameLoopAllocationTest, ARunningRoutineAllocatesOnlyWhileTheLoopWarmsUp) {
    ManualClock clock;
    FrameLoop loop(clock);
    QObject owner;
    loop.StartRoutine(owner, Forever(loop));
    static_cast<void>(AllocationsDuring(clock, loop, 10));
    EXPECT_EQ(AllocationsDuring(clock, loop, 600), 0);
}

}  // namespace
}  // namespace quorvane
