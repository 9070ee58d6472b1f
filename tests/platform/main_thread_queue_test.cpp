/*
 * Checks a queue that lets other threads hand work to one draining thread. Actions are posted from
 * several threads, from inside a running action, and between frames of a real frame loop; Drain()
 * runs what was waiting and returns how many it took. The tests hold it to order per poster, to
 * leaving newly posted work for the next drain, and to surviving an action that throws.
 */
#include "platform/main_thread_queue.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "support/frame_harness.h"

namespace quorvane {
namespace {

TEST(MainThreadQueueTest, ActionsFromManyThreadsRunOnTheDrainingThreadInPostingOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Neither vector has a lock: the actions touch them on the draining thread, and the posting
    // threads only queue lambdas.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> ranOn;
    {
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    queue.Post([&, t, i] {
                        seen[t].push_back(i);
                        ranOn.push_back(std::this_thread::get_id());
                    });
                }
            });
        }
        // Draining goes on while the posters are still posting, so the two really overlap; it ends
        // after 4 * 500 = 2000 actions.
        while (ranOn.size() < kThreads * kEach) {
            static_cast<void>(queue.Drain());
            std::this_thread::yield();
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            // Order is promised per poster; how the four posters interleave is left open.
            EXPECT_EQ(seen[t][i], i);
        }
    }
    for (const std::thread::id id : ranOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_FALSE(queue.HasPending());
}

TEST(MainThreadQueueTest, PostedWhileDrainingRunsNextTimeAndAThrowIsLoggedNotFatal) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(3); });
        EXPECT_EQ(queue.Drain(), 0u);  // nested: does nothing
    });
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { order.push_back(2); });
    log::CaptureSink capture;
    // The throwing action counts as run: 1, the throw and 2 make three, while 3 waits for the next
    // drain.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "A main-thread action failed: boom"));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, TheFrameLoopDrainsItEveryFrameWithNothingShown) {
    MainThreadQueue queue;
    FrameHarness frames;
    frames.loop.DrainEveryFrame(&queue);
    QWidget hidden;  // no page shown at all
    int runs = 0;
    queue.Post([&] { ++runs; });
    frames.Frame();
    EXPECT_EQ(runs, 1);
    queue.Post([&] { ++runs; });
    frames.Frame();
    EXPECT_EQ(runs, 2);
    frames.loop.DrainEveryFrame(nullptr);
    // With the queue detached from the loop, this action stays queued and the frame leaves `runs`
    // at 2.
    queue.Post([&] { ++runs; });
    frames.Frame();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace quorvane
