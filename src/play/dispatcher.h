#pragma once
// Hands work from any thread to the thread that drains it (the main thread, once per frame).
//
// Invoke may be called from any thread. InvokePending runs, on the calling thread, every
// action queued before it started, oldest first; the queue's lock is not held while they run,
// so an action may queue another (it runs at the next drain). An action that throws is logged
// at error level and the remaining actions still run, in order.

#include <functional>
#include <mutex>
#include <vector>

namespace quorvane {

class Dispatcher {
  public:
    using Action = std::function<void()>;

    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // The process-wide dispatcher, created on first use from whichever thread asks first.
    [[nodiscard]] static Dispatcher& Instance();

    void Invoke(Action fn);
    void InvokePending();

    [[nodiscard]] std::size_t PendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Action> pending_;
};

}  // namespace quorvane
