/*
 * Runs a frame per timer tick: advance the clocks, drain the queue, resume routines whose waits
 * are due, call the frame steps, then resume routines waiting for the end of the frame. A waiting
 * routine's handle sits in waiters_ or endOfFrame_ until Resume continues it. StartRoutine puts a
 * routine in routines_, which owns it until it finishes or its owner object is destroyed.
 * Callbacks may add or remove work while a list is being walked, so the walks use indices and
 * entries are blanked first, erased later.
 */
#include "platform/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log.h"

namespace quorvane {
namespace {

// Frame times summed in floating point can fall a hair short of a deadline they reach.
constexpr double kDeadlineSlack = 1e-9;

// NaN fails the comparison too, so it becomes 0 like a negative wait.
double SanitisedSeconds(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

}  // namespace

FrameLoop::FrameLoop(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock), origin_(clock.Now()) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::Step);
}

FrameLoop::~FrameLoop() {
    timer_.stop();
    // One at a time: destroying a routine may destroy objects that own other routines.
    while (!routines_.empty()) {
        // The entry leaves the list and its connection is cut before the routine is destroyed, so
        // whatever that destruction triggers cannot reach the same handle again.
        const OwnedRoutine owned = routines_.back();
        routines_.pop_back();
        disconnect(owned.ownerDestroyed);
        Routine::Destroy(owned.handle);
    }
    // Routines never handed over are still owned by their Routine objects; cut them loose.
    for (const Waiter& waiter : waiters_) {
        waiter.handle.promise().parkedOn = nullptr;
    }
    for (Routine::Handle handle : endOfFrame_) {
        handle.promise().parkedOn = nullptr;
    }
    for (const std::unique_ptr<FrameStep>& step : steps_) {
        disconnect(step->ownerDestroyed);
    }
}

void FrameLoop::Start(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        log::Warning("FrameLoop: frames per second must be positive; using 60");
        framesPerSecond = 60;
    }
    // Whole milliseconds: 60 gives 16, and 2000 would give 0, which is raised to 1.
    timer_.start(std::max(1, 1000 / framesPerSecond));
}

void FrameLoop::Stop() {
    timer_.stop();
}

void FrameLoop::Step() {
    // A callback that runs a nested event loop can let the timer fire again; that inner tick is
    // ignored, so the lists are not walked twice at once.
    if (stepping_) {
        return;
    }
    stepping_ = true;
    AdvanceTime();
    if (queue_ != nullptr) {
        queue_->Drain();
    }
    ResumeDueWaits();
    RunFrameSteps();
    ResumeEndOfFrame();
    stepping_ = false;
}

// Game-time deadlines are kept in game time, so a new scale also stretches or shortens waits
// already begun; 0 freezes them while real-time waits go on. The next frame applies the new scale
// to all the time since the previous one.
void FrameLoop::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0) {
        log::Warning("FrameLoop: ignored an invalid time scale " + std::to_string(scale));
        return;
    }
    timeScale_ = scale;
}

SubscriptionId FrameLoop::AddFrameStep(QWidget& owner, std::function<void()> step) {
    const SubscriptionId id = ++lastStepId_;
    auto entry = std::make_unique<FrameStep>();
    entry->id = id;
    entry->owner = &owner;
    entry->step = std::move(step);
    entry->ownerDestroyed =
        connect(&owner, &QObject::destroyed, this, [this, id] { RemoveFrameStep(id); });
    steps_.push_back(std::move(entry));
    return id;
}

void FrameLoop::RemoveFrameStep(SubscriptionId id) {
    for (const std::unique_ptr<FrameStep>& step : steps_) {
        if (step->id == id && step->owner != nullptr) {
            disconnect(step->ownerDestroyed);
            // A null owner marks the entry as removed. It is not erased during RunFrameSteps,
            // because the step being removed may be the one now executing.
            step->owner = nullptr;
            stepsRemoved_ = true;
        }
    }
    if (!runningSteps_) {
        CompactFrameSteps();
    }
}

void FrameLoop::StartRoutine(QObject& owner, Routine routine) {
    if (routine.Done()) {
        return;
    }
    const Routine::Handle handle = routine.Release();
    // A routine parked on another loop would be resumed by that loop while this one owned it, so
    // it is destroyed instead.
    FrameLoop* parkedOn = handle.promise().parkedOn;
    if (parkedOn != nullptr && parkedOn != this) {
        log::Error("FrameLoop: a routine must be started on the loop it waits on; dropped it");
        Routine::Destroy(handle);
        return;
    }
    const QMetaObject::Connection connection =
        connect(&owner, &QObject::destroyed, this, [this, handle] { OnOwnerDestroyed(handle); });
    routines_.push_back({handle, connection});
}

void FrameLoop::TimedWait::await_suspend(Routine::Handle handle) const {
    // Between frames the wait counts from the moment of the call: with the last frame at 10.00 and
    // a call at 10.01, a wait of 0.5 ends at 10.51.
    const double start = realTime ? loop.CallRealTime() : loop.CallGameTime();
    loop.waiters_.push_back({handle, start + SanitisedSeconds(seconds), realTime});
    handle.promise().parkedOn = &loop;
}

void FrameLoop::EndOfFrameWait::await_suspend(Routine::Handle handle) const {
    loop.endOfFrame_.push_back(handle);
    handle.promise().parkedOn = &loop;
}

// Removes the handle wherever it may be listed, so that no later pass resumes it.
void FrameLoop::Forget(Routine::Handle handle) noexcept {
    handle.promise().parkedOn = nullptr;
    std::erase_if(waiters_, [handle](const Waiter& waiter) { return waiter.handle == handle; });
    std::erase(endOfFrame_, handle);
    // These two are being walked through; clearing keeps their indices valid.
    std::replace(due_.begin(), due_.end(), handle, Routine::Handle{});
    std::replace(endOfFrameDue_.begin(), endOfFrameDue_.end(), handle, Routine::Handle{});
}

double FrameLoop::CallRealTime() const {
    // Inside a frame, callers all see the frame's own time. The maximum keeps time from running
    // backwards if the clock does.
    return stepping_ ? realTime_ : std::max(realTime_, clock_.Now() - origin_);
}

double FrameLoop::CallGameTime() const {
    // With game time 5, 0.02 seconds since the last frame and scale 0.5, this gives 5.01.
    return stepping_ ? gameTime_ : gameTime_ + (CallRealTime() - realTime_) * timeScale_;
}

void FrameLoop::AdvanceTime() {
    const double delta = std::max(0.0, clock_.Now() - origin_ - realTime_);
    realTime_ += delta;
    gameTime_ += delta * timeScale_;
    ++frameCount_;
}

void FrameLoop::ResumeDueWaits() {
    // Take the due waits out first, keeping their order; waits begun while they run belong
    // to later frames.
    std::size_t kept = 0;
    for (const Waiter& waiter : waiters_) {
        const double now = waiter.realTime ? realTime_ : gameTime_;
        if (now + kDeadlineSlack >= waiter.deadline) {
            due_.push_back(waiter.handle);
        } else {
            // Compacts in place: kept never passes the position being read, so no unread waiter is
            // overwritten.
            waiters_[kept++] = waiter;
        }
    }
    waiters_.resize(kept);
    for (std::size_t i = 0; i < due_.size(); ++i) {
        if (const Routine::Handle handle = due_[i]) {
            Resume(handle);
        }
    }
    due_.clear();
}

void FrameLoop::RunFrameSteps() {
    runningSteps_ = true;
    // Steps added during the pass lie beyond count and first run in the next frame. Adding may
    // move the vector's storage, but the FrameStep objects stay put on the heap.
    const std::size_t count = steps_.size();
    for (std::size_t i = 0; i < count; ++i) {
        FrameStep* step = steps_[i].get();
        if (step->owner == nullptr || !step->owner->isVisible()) {
            continue;
        }
        // A throwing step is logged and the remaining steps still run.
        try {
            step->step();
        } catch (...) {
            log::ErrorFromCurrentException("A frame step");
        }
    }
    runningSteps_ = false;
    CompactFrameSteps();
}

void FrameLoop::CompactFrameSteps() {
    if (stepsRemoved_) {
        stepsRemoved_ = false;
        std::erase_if(
            steps_, [](const std::unique_ptr<FrameStep>& step) { return step->owner == nullptr; });
    }
}

void FrameLoop::ResumeEndOfFrame() {
    // endOfFrameDue_ is empty here, so the swap leaves endOfFrame_ empty to collect waits begun
    // during this pass for the next frame.
    std::swap(endOfFrame_, endOfFrameDue_);
    for (std::size_t i = 0; i < endOfFrameDue_.size(); ++i) {
        if (const Routine::Handle handle = endOfFrameDue_[i]) {
            Resume(handle);
        }
    }
    endOfFrameDue_.clear();
}

void FrameLoop::Resume(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    promise.parkedOn = nullptr;
    // While this is set, OnOwnerDestroyed only marks the routine as abandoned, and the destruction
    // happens below once control is back.
    promise.running = true;
    handle.resume();
    promise.running = false;
    if (handle.done() || promise.abandoned) {
        // A routine never handed over stays with its Routine object, which destroys it.
        DestroyOwned(handle);
    }
}

bool FrameLoop::DestroyOwned(Routine::Handle handle) {
    const auto found = std::find_if(routines_.begin(), routines_.end(),
                                    [handle](const OwnedRoutine& r) { return r.handle == handle; });
    if (found == routines_.end()) {
        return false;
    }
    // Copied because erasing invalidates found. The entry goes before the routine does, as
    // destroying the routine may destroy other owners and so change routines_ again.
    const QMetaObject::Connection connection = found->ownerDestroyed;
    routines_.erase(found);
    disconnect(connection);
    Routine::Destroy(handle);
    return true;
}

void FrameLoop::OnOwnerDestroyed(Routine::Handle handle) {
    // A coroutine may be destroyed only while suspended, so one that destroys its own owner must
    // first return to Resume.
    if (handle.promise().running) {
        handle.promise().abandoned = true;
        return;
    }
    DestroyOwned(handle);
}

}  // namespace quorvane
