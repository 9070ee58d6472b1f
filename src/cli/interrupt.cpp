/*
 * Keeps one process-wide flag that the SIGINT handler sets and other code polls. A watcher thread
 * turns the flag into a stop request, because a signal handler can do little more than write a
 * lock-free atomic. The flag stays set until Reset(), so a watch created later stops at once.
 */
#include "cli/interrupt.h"

#include <atomic>
#include <chrono>
#include <csignal>

namespace quorvane {
namespace {

// Relaxed order is enough throughout, as the flag publishes no other data.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnInterrupt(int /*signal*/) {
    interrupted.store(true, std::memory_order_relaxed);
}

}  // namespace

void Interrupt::Install() {
    std::signal(SIGINT, &OnInterrupt);
}

bool Interrupt::Requested() {
    return interrupted.load(std::memory_order_relaxed);
}

void Interrupt::Request() {
    interrupted.store(true, std::memory_order_relaxed);
}

void Interrupt::Reset() {
    interrupted.store(false, std::memory_order_relaxed);
}

// The copies of `source` share one stop state, so a request from either thread reaches the
// caller's tokens.
InterruptWatch::InterruptWatch(std::stop_source source)
    : watcher_([source](std::stop_token ownStop) mutable {
          while (!ownStop.stop_requested()) {
              if (Interrupt::Requested()) {
                  source.request_stop();
                  return;
              }
              std::this_thread::sleep_for(std::chrono::microseconds(500));
          }
      }) {
    // Heard before the caller starts its work, not whenever the watcher is first scheduled.
    if (Interrupt::Requested()) {
        source.request_stop();
    }
}

// The jthread requests its own stop and joins, so this blocks until the watcher's current sleep
// ends.
InterruptWatch::~InterruptWatch() = default;

}  // namespace quorvane
