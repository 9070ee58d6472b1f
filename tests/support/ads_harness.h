#pragma once
// The house-ads package as the application runs it, for tests: a window to show adverts over,
// a main-thread queue drained by a frame loop on a manual clock, and the package with its real
// worker thread. Settle() lets the worker finish and hands its reports over frame by frame.
//
// Members are declared so that the package (and its worker) goes before the window, the queue
// and the loop.

#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>

#include "platform/ads/house_ads.h"
#include "platform/main_thread_queue.h"
#include "support/frame_harness.h"

namespace quorvane {

struct AdsHarness {
    MainThreadQueue queue;
    FrameHarness frames;
    QWidget window;
    HouseAds package{[this](std::function<void()> action) { queue.Post(std::move(action)); },
                     &window};

    AdsHarness() {
        frames.loop.DrainEveryFrame(&queue);
        window.resize(360, 640);
        window.show();
    }
    ~AdsHarness() { frames.loop.DrainEveryFrame(nullptr); }

    // Frames until the worker is idle and nothing waits on the queue (loads that never answer
    // and timed retries excepted).
    void Settle() {
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(package.WaitUntilIdle(std::chrono::seconds(10)));
            if (!queue.HasPending()) {
                return;
            }
            frames.Frame();
        }
        FAIL() << "the package kept reporting";
    }
};

}  // namespace quorvane
