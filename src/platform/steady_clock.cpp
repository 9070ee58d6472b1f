/*
 * Gives the steady clock's reading in fractional seconds; use differences, as its zero is
 * arbitrary.
 */
#include "platform/steady_clock.h"

#include <chrono>

namespace quorvane {

double SteadyClock::Now() const {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

}  // namespace quorvane
