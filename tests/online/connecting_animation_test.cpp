/*
 * Steps a frame harness by known times and checks the label's opacity before the start, during a
 * pulse and after the stop.
 */
#include "online/connecting_animation.h"

#include <gtest/gtest.h>

#include "support/frame_harness.h"

namespace quorvane {
namespace {

TEST(ConnectingAnimationTest, PulsesWithRealTimeWhileRunningAndRestsOpaque) {
    FrameHarness frames;
    QLabel label("Connecting ...");
    label.show();
    ConnectingAnimation animation(label, frames.loop);
    frames.Advance(0.5);
    EXPECT_DOUBLE_EQ(animation.Opacity(), 1.0) << "nothing moves before Start";

    animation.Start();
    // Half a period reaches the lowest point; the next quarter is on the way back up, so the
    // opacity lies strictly between the two limits.
    frames.Frame(ConnectingAnimation::PERIOD_SECONDS / 2);
    EXPECT_NEAR(animation.Opacity(), ConnectingAnimation::LOWEST_OPACITY, 1e-9);
    frames.Frame(ConnectingAnimation::PERIOD_SECONDS / 4);
    EXPECT_GT(animation.Opacity(), ConnectingAnimation::LOWEST_OPACITY);
    EXPECT_LT(animation.Opacity(), 1.0);

    animation.Stop();
    EXPECT_DOUBLE_EQ(animation.Opacity(), 1.0);
    frames.Advance(0.3);
    EXPECT_DOUBLE_EQ(animation.Opacity(), 1.0);
}

}  // namespace
}  // namespace quorvane
