#pragma once
// A source of real time in seconds. Only differences between readings carry meaning.

namespace quorvane {

class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double Now() const = 0;
};

}  // namespace quorvane
