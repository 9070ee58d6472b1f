#pragma once
// The frame loop: once per frame it advances real and game time, drains the main-thread queue
// (when one is set), resumes the timed routines whose waits are due, calls the per-frame steps
// of shown controllers, and finally resumes the routines that wait for the end of the frame.
//
// Game time advances by the real time of each frame multiplied by the time scale; real time
// is the clock's, counted from the loop's construction. A wait resumes at the first frame
// whose time reaches its deadline: the time of the frame it began in (or the time of the
// call, when it begins outside a frame) plus its seconds. Routines due in the same frame
// resume in the order they began waiting; a wait that begins during a frame is at the
// earliest due at the next one (end-of-frame waits: at the end of the current one).
// A frame with nothing waiting allocates nothing. Main thread only.

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/main_thread_queue.h"
#include "platform/routine.h"

namespace quorvane {

class FrameLoop : public QObject {
    Q_OBJECT

  public:
    // The clock must outlive the loop.
    explicit FrameLoop(Clock& clock, QObject* parent = nullptr);
    // Destroys every routine the loop holds, without resuming it.
    ~FrameLoop() override;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Steps on a timer at about this rate (production); tests call Step() themselves.
    void Start(int framesPerSecond = 60);
    void Stop();
    [[nodiscard]] bool IsRunning() const { return timer_.isActive(); }

    // One frame. A Step called from inside a Step (say, from a nested event loop) is skipped.
    void Step();

    [[nodiscard]] double GameTime() const { return gameTime_; }
    [[nodiscard]] double RealTime() const { return realTime_; }
    [[nodiscard]] std::uint64_t FrameCount() const { return frameCount_; }

    // 0 freezes game time (real-time waits go on). Negative or NaN scales are refused with a
    // warning. A change applies from the next frame on.
    void SetTimeScale(double scale);
    [[nodiscard]] double TimeScale() const { return timeScale_; }

    // `step` runs once per frame while owner.isVisible(), in the order steps were added; one
    // added during a frame first runs in the next. Dropped when the owner is destroyed.
    SubscriptionId AddFrameStep(QWidget& owner, std::function<void()> step);
    void RemoveFrameStep(SubscriptionId id);

    // Drains `queue` at the start of every frame, whatever is shown; null stops that. The
    // queue must outlive the loop or be unset first.
    void DrainEveryFrame(MainThreadQueue* queue) { queue_ = queue; }

    // Takes the routine over. It is destroyed without resuming when the owner is destroyed
    // first (so its body may use the owner freely), and when the loop is destroyed. A routine
    // that already finished within its call is dropped.
    void StartRoutine(QObject& owner, Routine routine);
    [[nodiscard]] std::size_t RoutineCount() const { return routines_.size(); }

    struct TimedWait {
        FrameLoop& loop;
        double seconds;
        bool realTime;
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle handle) const;
        void await_resume() const noexcept {}
    };
    struct EndOfFrameWait {
        FrameLoop& loop;
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle handle) const;
        void await_resume() const noexcept {}
    };

    // Awaitables for use inside a Routine: co_await loop.WaitGameSeconds(0.15);
    [[nodiscard]] TimedWait WaitGameSeconds(double seconds) { return {*this, seconds, false}; }
    [[nodiscard]] TimedWait WaitRealSeconds(double seconds) { return {*this, seconds, true}; }
    [[nodiscard]] EndOfFrameWait WaitEndOfFrame() { return {*this}; }

  private:
    friend class Routine;
    struct Waiter {
        Routine::Handle handle;
        double deadline;
        bool realTime;
    };
    struct FrameStep {
        SubscriptionId id;
        QWidget* owner;  // null once removed
        std::function<void()> step;
        QMetaObject::Connection ownerDestroyed;
    };
    struct OwnedRoutine {
        Routine::Handle handle;
        QMetaObject::Connection ownerDestroyed;
    };

    [[nodiscard]] double CallRealTime() const;
    [[nodiscard]] double CallGameTime() const;
    void AdvanceTime();
    void ResumeDueWaits();
    void RunFrameSteps();
    void ResumeEndOfFrame();
    void Resume(Routine::Handle handle);
    // Withdraws any pending wait of a coroutine that is being destroyed.
    void Forget(Routine::Handle handle) noexcept;
    bool DestroyOwned(Routine::Handle handle);
    void CompactFrameSteps();
    void OnOwnerDestroyed(Routine::Handle handle);

    Clock& clock_;
    MainThreadQueue* queue_ = nullptr;
    QTimer timer_;
    double origin_;
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
    double timeScale_ = 1.0;
    std::uint64_t frameCount_ = 0;
    bool stepping_ = false;

    std::vector<Waiter> waiters_;
    std::vector<Routine::Handle> due_;
    std::vector<Routine::Handle> endOfFrame_;
    std::vector<Routine::Handle> endOfFrameDue_;
    // Held by pointer so that a step added while the steps run cannot move one that is running.
    std::vector<std::unique_ptr<FrameStep>> steps_;
    bool runningSteps_ = false;
    bool stepsRemoved_ = false;
    SubscriptionId lastStepId_ = 0;
    std::vector<OwnedRoutine> routines_;
};

}  // namespace quorvane
