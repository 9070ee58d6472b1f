/*
 * Runs delayed jobs one at a time on a single thread. Submit stamps a job with its due time and a
 * sequence number under the mutex; Run sleeps until the earliest is due, then runs it with the
 * mutex released, so a job may itself submit more.
 */
#include "platform/ads/ad_load_worker.h"

#include "platform/log.h"

namespace quorvane {

AdLoadWorker::AdLoadWorker() : thread_([this](const std::stop_token& stop) { Run(stop); }) {}

AdLoadWorker::~AdLoadWorker() {
    thread_.request_stop();
    thread_.join();
}

void AdLoadWorker::Submit(std::chrono::milliseconds delay, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(
            {std::chrono::steady_clock::now() + delay, nextSequence_++, std::move(job)});
    }
    wake_.notify_one();
}

bool AdLoadWorker::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // running_ is needed because a job leaves pending_ before it runs. A job that waits here
    // itself only gets the timeout.
    return idle_.wait_for(lock, timeout, [this] { return pending_.empty() && !running_; });
}

bool AdLoadWorker::IsWorkerThread() const {
    return std::this_thread::get_id() == thread_.get_id();
}

std::size_t AdLoadWorker::NextDue() const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const Pending& b = pending_[best];
        if (p.due < b.due || (p.due == b.due && p.sequence < b.sequence)) {
            best = i;
        }
    }
    return best;
}

void AdLoadWorker::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (pending_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, stop, [this] { return !pending_.empty(); });
            continue;
        }
        const std::size_t next = NextDue();
        const TimePoint due = pending_[next].due;
        if (std::chrono::steady_clock::now() < due) {
            // A new job may be due sooner: wake for it, for the stop, or at the due time.
            const std::uint64_t seen = nextSequence_;
            // Submit raises nextSequence_, so a changed value means a new job. If one is due in
            // 500 ms and another arrives with no delay, the wait ends and NextDue chooses again.
            wake_.wait_until(lock, stop, due, [this, seen] { return nextSequence_ != seen; });
            continue;
        }
        // Moved out before unlocking, since a Submit during the job may reallocate the vector.
        std::function<void()> job = std::move(pending_[next].job);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(next));
        running_ = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // An exception leaving the thread function would end the process.
            log::ErrorFromCurrentException("Advert load");
        }
        lock.lock();
        running_ = false;
    }
    pending_.clear();
    idle_.notify_all();
}

}  // namespace quorvane
