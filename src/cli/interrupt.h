#pragma once
// Ctrl-C for the long-running commands. Install() routes SIGINT to a flag (the handler does
// nothing else, so it is safe at any moment); commands poll Requested() or hand a stop token to
// a search through InterruptWatch. Without Install() (as in tests) nothing is ever requested
// unless Request() is called.

#include <stop_token>
#include <thread>

namespace quorvane {

inline constexpr int kExitInterrupted = 130;

class Interrupt {
  public:
    static void Install();
    [[nodiscard]] static bool Requested();
    // What SIGINT does; also for tests.
    static void Request();
    static void Reset();
};

// Requests a stop on `source` within a millisecond of an interrupt, for as long as it lives.
class InterruptWatch {
  public:
    explicit InterruptWatch(std::stop_source source);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

  private:
    std::jthread watcher_;
};

}  // namespace quorvane
