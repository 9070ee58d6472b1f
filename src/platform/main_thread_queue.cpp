/*
 * Collects posted actions in one vector under a lock and runs them from another without it,
 * swapping the two at each drain, so an action may itself post.
 */
#include "platform/main_thread_queue.h"

#include <utility>

#include "platform/log.h"

namespace quorvane {

void MainThreadQueue::Post(std::function<void()> action) {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(action));
    pending_.store(true, std::memory_order_release);
}

std::size_t MainThreadQueue::Drain() {
    // A nested drain would swap the vector being iterated.
    if (draining_ || !pending_.load(std::memory_order_acquire)) {
        return 0;
    }
    draining_ = true;
    {
        const std::lock_guard lock(mutex_);
        // Both vectors keep their capacity, so a steady flow of actions stops allocating here.
        running_.swap(posted_);
        pending_.store(false, std::memory_order_release);
    }
    for (std::function<void()>& action : running_) {
        try {
            action();
        } catch (...) {
            log::ErrorFromCurrentException("A main-thread action");
        }
    }
    // Actions that threw are counted too.
    const std::size_t count = running_.size();
    running_.clear();
    draining_ = false;
    return count;
}

}  // namespace quorvane
