#pragma once
// Work handed to the main thread: Post() from any thread, Drain() on the main thread. The frame
// loop drains the queue at the start of every frame, whatever page is shown.
//
// Actions run in the order they were posted; one posted while the queue drains runs in the
// next drain. An action that throws is logged at error level and the others still run.
// Draining an empty queue takes no lock and allocates nothing. Actions still queued when the
// queue is destroyed are dropped without running.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace quorvane {

class MainThreadQueue {
  public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void Post(std::function<void()> action);
    // Main thread only. Returns how many actions ran.
    std::size_t Drain();
    [[nodiscard]] bool HasPending() const { return pending_.load(std::memory_order_acquire); }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;   // under mutex_
    std::vector<std::function<void()>> running_;  // main thread only
    std::atomic<bool> pending_{false};
    bool draining_ = false;  // main thread only: a Drain from inside an action does nothing
};

}  // namespace quorvane
