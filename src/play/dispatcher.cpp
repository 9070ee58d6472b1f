/*
 * A locked queue drained in batches: callers append actions, and the draining thread takes them
 * all at once and runs them.
 */
#include "play/dispatcher.h"

#include "platform/log.h"

namespace quorvane {

Dispatcher& Dispatcher::Instance() {
    static Dispatcher instance;
    return instance;
}

void Dispatcher::Invoke(Action fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void Dispatcher::InvokePending() {
    std::vector<Action> batch;
    {
        std::lock_guard lock(mutex_);
        // After the swap the lock can go, so an action calling Invoke does not deadlock on the
        // non-recursive mutex.
        batch.swap(pending_);
    }
    for (Action& action : batch) {
        try {
            action();
        } catch (...) {
            log::ErrorFromCurrentException("Dispatcher action");
        }
    }
}

std::size_t Dispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace quorvane
