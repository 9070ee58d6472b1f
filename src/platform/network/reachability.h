#pragma once
// Whether the device can reach a network, and by which kind of link. Readers ask anew each time;
// the answer may change while the application runs. Main thread only.

namespace quorvane {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Reachability {
  public:
    virtual ~Reachability() = default;
    [[nodiscard]] virtual NetworkReachability Current() const = 0;
};

[[nodiscard]] inline bool IsReachable(NetworkReachability reachability) {
    return reachability != NetworkReachability::NotReachable;
}

}  // namespace quorvane
