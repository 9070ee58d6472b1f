#pragma once
// The return type of a timed routine: a coroutine that waits on a FrameLoop.
//
//     Routine Pulse(FrameLoop& loop) { Tint(); co_await loop.WaitGameSeconds(0.15); Untint(); }
//     loop.StartRoutine(owner, Pulse(loop));
//
// A routine starts eagerly: calling it runs the body up to its first wait, within the call.
// The Routine object owns the coroutine until it is handed to FrameLoop::StartRoutine;
// dropping it unstarted destroys the coroutine without resuming it. A routine waits only
// on the loop that runs it. An exception escaping the body is logged at error level and
// ends that routine alone. Main thread only.

#include <coroutine>
#include <exception>

namespace quorvane {

class FrameLoop;

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        Routine get_return_object() noexcept;
        std::suspend_never initial_suspend() const noexcept { return {}; }
        // Stays suspended at the end so that the owner can see it finished and destroy it.
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // The loop that holds this routine's pending wait, if any.
        FrameLoop* parkedOn = nullptr;
        // Set while the body runs; the loop defers destruction until it suspends.
        bool running = false;
        // The owner died while the body ran: destroy at the next suspension.
        bool abandoned = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True for an empty Routine and for one whose body has ended.
    [[nodiscard]] bool Done() const noexcept { return !handle_ || handle_.done(); }

    // Gives up ownership of the coroutine (used by FrameLoop). The Routine becomes empty.
    [[nodiscard]] Handle Release() noexcept;

    // Destroys a coroutine, first withdrawing any wait it has pending.
    static void Destroy(Handle handle) noexcept;

  private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}

    Handle handle_;
};

}  // namespace quorvane
