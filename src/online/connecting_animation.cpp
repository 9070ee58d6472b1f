/*
 * Pulses a label through an opacity effect that a frame-loop step updates while running; the step
 * stays registered from construction to destruction, and Start and Stop only switch its work on
 * and off.
 */
#include "online/connecting_animation.h"

#include <cmath>
#include <numbers>

namespace quorvane {

ConnectingAnimation::ConnectingAnimation(QLabel& label, FrameLoop& loop)
    : loop_(loop), effect_(new QGraphicsOpacityEffect(&label)) {
    effect_->setOpacity(1.0);
    label.setGraphicsEffect(effect_);
    step_ = loop_.AddFrameStep(label, [this] { Step(); });
}

ConnectingAnimation::~ConnectingAnimation() {
    loop_.RemoveFrameStep(step_);
}

// A cosine scaled to 0..1 and then to the allowed range: at 0.3 s of the 1.2 s period the wave is
// 0.5, giving 0.3 + 0.7 * 0.5 = 0.65.
double ConnectingAnimation::OpacityAt(double secondsSinceStart) {
    const double phase = 2.0 * std::numbers::pi * secondsSinceStart / PERIOD_SECONDS;
    const double wave = 0.5 + 0.5 * std::cos(phase);
    return LOWEST_OPACITY + (1.0 - LOWEST_OPACITY) * wave;
}

void ConnectingAnimation::Start() {
    // A second Start keeps the running pulse in phase instead of jumping back to full opacity.
    if (running_) {
        return;
    }
    running_ = true;
    startedAt_ = loop_.RealTime();
}

void ConnectingAnimation::Stop() {
    running_ = false;
    effect_->setOpacity(1.0);
}

void ConnectingAnimation::Step() {
    if (running_) {
        effect_->setOpacity(OpacityAt(loop_.RealTime() - startedAt_));
    }
}

}  // namespace quorvane
