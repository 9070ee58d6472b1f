#include "play/dispatcher.h"

#include <exception>
#include <string>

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
        batch.swap(pending_);
    }
    for (Action& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            log::Error(std::string("Dispatcher action failed: ") + e.what());
        } catch (...) {
            log::Error("Dispatcher action failed with an unknown exception");
        }
    }
}

std::size_t Dispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace quorvane
