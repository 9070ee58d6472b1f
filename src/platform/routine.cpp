/*
 * Passes a coroutine handle between owners, emptying the source each time, so that one owner
 * destroys the coroutine.
 */
#include "platform/routine.h"

#include <string>
#include <utility>

#include "platform/frame_loop.h"
#include "platform/log.h"

namespace quorvane {

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(Handle::from_promise(*this));
}

// Returning normally lets the coroutine go on to its final suspension, where Done() reports true.
void Routine::promise_type::unhandled_exception() const noexcept {
    log::ErrorFromCurrentException("A timed routine");
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            Destroy(handle_);
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        Destroy(handle_);
    }
}

Routine::Handle Routine::Release() noexcept {
    return std::exchange(handle_, {});
}

void Routine::Destroy(Handle handle) noexcept {
    // The promise lives inside the coroutine frame, so the loop must be read and told to forget
    // the handle before destroy() frees both.
    if (FrameLoop* loop = handle.promise().parkedOn) {
        loop->Forget(handle);
    }
    handle.destroy();
}

}  // namespace quorvane
