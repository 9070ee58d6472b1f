#pragma once
// The device's reachability from Qt's network information backend, loaded by its reachability
// feature. Where no backend loads (the usual one needs NetworkManager) or the backend cannot
// tell, the state of the network interfaces decides: one that is up, running, not a loopback
// and holds an address counts as a link. Main thread only.

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <optional>
#include <span>
#include <vector>

#include "platform/network/reachability.h"

namespace quorvane {

// What the interface fallback looks at, one entry per interface.
struct InterfaceState {
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
};

// Empty when the backend cannot tell (its reachability is Unknown).
[[nodiscard]] std::optional<NetworkReachability> ReachabilityFromBackend(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium);
[[nodiscard]] NetworkReachability ReachabilityFromInterfaces(
    std::span<const InterfaceState> interfaces);
[[nodiscard]] std::vector<InterfaceState> CurrentInterfaceStates();

class SystemReachability final : public Reachability {
  public:
    SystemReachability();

    [[nodiscard]] NetworkReachability Current() const override;
    // Whether a Qt backend answers, rather than the interface fallback.
    [[nodiscard]] bool HasBackend() const { return backend_ != nullptr; }

  private:
    QNetworkInformation* backend_ = nullptr;
};

}  // namespace quorvane
