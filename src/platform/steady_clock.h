#pragma once
// The production clock: monotonic, unaffected by changes of the wall clock.

#include "platform/clock.h"

namespace quorvane {

class SteadyClock final : public Clock {
  public:
    [[nodiscard]] double Now() const override;
};

}  // namespace quorvane
