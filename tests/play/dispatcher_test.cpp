/*
 * Exercises a queue that moves work onto whichever thread drains it: Invoke stores an action, and
 * InvokePending later runs the stored actions in the calling thread. The queue tests each build a
 * local Dispatcher, so nothing they queue reaches the shared object returned by Instance.
 */
#include "play/dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace quorvane {
namespace {

TEST(DispatcherTest, RunsQueuedActionsInOrderOnTheDrainingThread) {
    Dispatcher dispatcher;
    std::vector<int> order;
    const auto drainer = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i) {
        dispatcher.Invoke([&, i] {
            EXPECT_EQ(std::this_thread::get_id(), drainer);
            order.push_back(i);
        });
    }
    dispatcher.InvokePending();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
    // The second drain must find nothing: an action left in the queue after running would add a
    // fourth entry here.
    dispatcher.InvokePending();
    EXPECT_EQ(order.size(), 3u);
}

TEST(DispatcherTest, ActionQueuedDuringADrainRunsAtTheNextDrain) {
    Dispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.Invoke([&] {
        calls.push_back("first");
        dispatcher.Invoke([&] { calls.push_back("queued by first"); });
    });
    dispatcher.InvokePending();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    dispatcher.InvokePending();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "queued by first"}));
}

TEST(DispatcherTest, ThrowingActionIsLoggedAndTheRestStillRun) {
    log::CaptureSink capture;
    Dispatcher dispatcher;
    std::vector<int> ran;
    dispatcher.Invoke([&] { ran.push_back(1); });
    dispatcher.Invoke([] { throw std::runtime_error("boom"); });
    dispatcher.Invoke([&] { ran.push_back(3); });
    dispatcher.InvokePending();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "Dispatcher action failed: boom"));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

TEST(DispatcherTest, ActionsFromManyThreadsAllArriveOnce) {
    Dispatcher dispatcher;
    // A plain int is enough, because the increments run inside InvokePending on this thread, not
    // on the producers.
    int total = 0;
    {
        std::vector<std::jthread> producers;
        for (int t = 0; t < 4; ++t) {
            producers.emplace_back([&] {
                for (int i = 0; i < 250; ++i) {
                    dispatcher.Invoke([&] { ++total; });
                }
            });
        }
        // Drains while the producers are still queuing their 4 * 250 = 1000 actions. Closing the
        // block joins the threads, and the drain after it runs any leftover, so an action
        // delivered twice would push total past 1000.
        while (total < 1000) {
            dispatcher.InvokePending();
            std::this_thread::yield();
        }
    }
    dispatcher.InvokePending();
    EXPECT_EQ(total, 1000);
}

TEST(DispatcherTest, InstanceIsOneObjectWhicheverThreadAsksFirst) {
    Dispatcher* fromWorker = nullptr;
    // The join completes the worker's write to fromWorker before it is read below.
    std::jthread([&] { fromWorker = &Dispatcher::Instance(); }).join();
    EXPECT_EQ(fromWorker, &Dispatcher::Instance());
}

}  // namespace
}  // namespace quorvane
