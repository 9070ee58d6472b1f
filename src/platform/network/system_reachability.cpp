/*
 * Answers each reachability query from Qt's backend when it has an opinion, and otherwise from a
 * fresh snapshot of the network interfaces. The constructor decides once whether there is a
 * backend; Current() then picks the source on every call. The two mapping functions take plain
 * values and touch no system state, so they can be exercised without a network.
 */
#include "platform/network/system_reachability.h"

#include <optional>

#include "platform/log.h"

namespace quorvane {

std::optional<NetworkReachability> ReachabilityFromBackend(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium) {
    using R = QNetworkInformation::Reachability;
    switch (reachability) {
        case R::Unknown:
            // No answer is different from NotReachable: it sends Current() on to the interfaces.
            return std::nullopt;
        case R::Disconnected:
            return NetworkReachability::NotReachable;
        case R::Local:
        case R::Site:
        case R::Online:
            break;
    }
    // Local and Site count as reachable even without internet access. Only a medium reported as
    // Cellular gives the carrier answer, so an unknown medium counts as local network.
    return medium == QNetworkInformation::TransportMedium::Cellular
               ? NetworkReachability::ReachableViaCarrierDataNetwork
               : NetworkReachability::ReachableViaLocalAreaNetwork;
}

NetworkReachability ReachabilityFromInterfaces(std::span<const InterfaceState> interfaces) {
    bool carrier = false;
    for (const InterfaceState& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.hasAddress) {
            continue;
        }
        const bool cellular =
            i.type == QNetworkInterface::Phonet || i.type == QNetworkInterface::Ppp;
        if (!cellular) {
            // A non-cellular link wins at once, while a cellular one is only remembered. With Ppp
            // and Ethernet both usable, the answer is local network in either order.
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                   : NetworkReachability::NotReachable;
}

std::vector<InterfaceState> CurrentInterfaceStates() {
    std::vector<InterfaceState> states;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // The initialisers follow the field order of InterfaceState. Its first four fields are all
        // bool, so swapping two here would still compile.
        states.push_back({flags.testFlag(QNetworkInterface::IsUp),
                          flags.testFlag(QNetworkInterface::IsRunning),
                          flags.testFlag(QNetworkInterface::IsLoopBack),
                          !i.addressEntries().isEmpty(), i.type()});
    }
    return states;
}

SystemReachability::SystemReachability() {
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        // Qt owns this instance; the pointer is only borrowed.
        backend_ = QNetworkInformation::instance();
    } else {
        log::Info("Network reachability: no backend, using the network interfaces");
    }
}

NetworkReachability SystemReachability::Current() const {
    if (backend_ != nullptr) {
        if (auto answer =
                ReachabilityFromBackend(backend_->reachability(), backend_->transportMedium())) {
            return *answer;
        }
    }
    const std::vector<InterfaceState> states = CurrentInterfaceStates();
    return ReachabilityFromInterfaces(states);
}

}  // namespace quorvane
