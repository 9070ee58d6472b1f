#pragma once
// The package's worker thread: runs submitted jobs, each once its delay has passed, in the order
// of their due times (ties in submission order). Owned by the package and joined when it is
// destroyed; jobs not yet run are dropped then, a running one is finished first.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane {

class AdLoadWorker {
  public:
    AdLoadWorker();
    ~AdLoadWorker();
    AdLoadWorker(const AdLoadWorker&) = delete;
    AdLoadWorker& operator=(const AdLoadWorker&) = delete;

    void Submit(std::chrono::milliseconds delay, std::function<void()> job);
    // Blocks until no job is queued or running, or the timeout passes; true when idle.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    [[nodiscard]] bool IsWorkerThread() const;

  private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Pending {
        TimePoint due;
        std::uint64_t sequence;
        std::function<void()> job;
    };

    void Run(const std::stop_token& stop);
    [[nodiscard]] std::size_t NextDue() const;  // index into pending_, which is not empty

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any idle_;
    std::vector<Pending> pending_;
    std::uint64_t nextSequence_ = 0;
    bool running_ = false;
    std::jthread thread_;  // last: starts after, and is joined before, everything above
};

}  // namespace quorvane
