#pragma once
// A reachability that reports what it is told; for unit tests. Starts reachable by local network.

#include "platform/network/reachability.h"

namespace quorvane {

class ManualReachability final : public Reachability {
  public:
    explicit ManualReachability(
        NetworkReachability start = NetworkReachability::ReachableViaLocalAreaNetwork)
        : current_(start) {}

    [[nodiscard]] NetworkReachability Current() const override { return current_; }
    void Set(NetworkReachability reachability) { current_ = reachability; }

  private:
    NetworkReachability current_;
};

}  // namespace quorvane
