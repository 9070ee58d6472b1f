#pragma once
// The status text's "connecting" look: its opacity pulses once every PERIOD_SECONDS of real
// time while running, driven by the frame loop; stopped, the text is fully opaque.

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include "platform/frame_loop.h"

namespace quorvane {

class ConnectingAnimation {
  public:
    static constexpr double PERIOD_SECONDS = 1.2;
    static constexpr double LOWEST_OPACITY = 0.3;

    // The label must outlive the animation; the loop must outlive both.
    ConnectingAnimation(QLabel& label, FrameLoop& loop);
    ~ConnectingAnimation();
    ConnectingAnimation(const ConnectingAnimation&) = delete;
    ConnectingAnimation& operator=(const ConnectingAnimation&) = delete;

    void Start();
    void Stop();
    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] double Opacity() const { return effect_->opacity(); }

    // Opacity `secondsSinceStart` into the pulse: 1 at the start, LOWEST_OPACITY half-way.
    [[nodiscard]] static double OpacityAt(double secondsSinceStart);

  private:
    void Step();

    FrameLoop& loop_;
    QGraphicsOpacityEffect* effect_;  // owned by the label
    SubscriptionId step_;
    bool running_ = false;
    double startedAt_ = 0.0;
};

}  // namespace quorvane
