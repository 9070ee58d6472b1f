// Reachability from Qt's backend answer and, without one, from the network interfaces.

#include "platform/network/system_reachability.h"

#include <gtest/gtest.h>

#include "platform/network/manual_reachability.h"

namespace quorvane {
namespace {

using R = QNetworkInformation::Reachability;
using M = QNetworkInformation::TransportMedium;

// Unknown gives no value, which is not the same as NotReachable: the question stays open.
// Disconnected is a definite no, even though a medium is still named.
TEST(SystemReachabilityTest, BackendAnswers) {
    EXPECT_EQ(ReachabilityFromBackend(R::Unknown, M::Ethernet), std::nullopt);
    EXPECT_EQ(ReachabilityFromBackend(R::Disconnected, M::WiFi), NetworkReachability::NotReachable);
    EXPECT_EQ(ReachabilityFromBackend(R::Online, M::Cellular),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // Local and Site count as reachable just as Online does; from there on the medium decides the
    // kind.
    for (R r : {R::Local, R::Site, R::Online}) {
        EXPECT_EQ(ReachabilityFromBackend(r, M::WiFi),
                  NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

TEST(SystemReachabilityTest, InterfacesThatCountAsALink) {
    // The interfaces that must not count each differ from a working one in their flags: loopback
    // has the third set, down has the first two clear, noAddress has the fourth clear. The last
    // field tells a carrier link such as Ppp from the others.
    const InterfaceState ethernet{true, true, false, true, QNetworkInterface::Ethernet};
    const InterfaceState loopback{true, true, true, true, QNetworkInterface::Loopback};
    const InterfaceState down{false, false, false, true, QNetworkInterface::Wifi};
    const InterfaceState noAddress{true, true, false, false, QNetworkInterface::Wifi};
    const InterfaceState ppp{true, true, false, true, QNetworkInterface::Ppp};
    struct Case {
        const char* name;
        std::vector<InterfaceState> interfaces;
        NetworkReachability expected;
    };
    // A local link wins over a carrier link even when the carrier link comes first in the list, as
    // in the last case.
    const Case cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback, down, no address",
         {loopback, down, noAddress},
         NetworkReachability::NotReachable},
        {"ethernet", {loopback, ethernet}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"carrier only", {loopback, ppp}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"carrier and ethernet",
         {ppp, ethernet},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReachabilityFromInterfaces(c.interfaces), c.expected) << c.name;
    }
}

// Whatever this machine has, the system reachability answers without failing and agrees with
// its own interfaces when no backend loads.
TEST(SystemReachabilityTest, AnswersOnThisMachine) {
    SystemReachability reachability;
    // With a backend the answer depends on the machine, so nothing is expected of it. Without one
    // it must equal what the interface rule gives for a fresh reading.
    if (!reachability.HasBackend()) {
        const std::vector<InterfaceState> states = CurrentInterfaceStates();
        EXPECT_EQ(reachability.Current(), ReachabilityFromInterfaces(states));
    }
    ManualReachability manual(NetworkReachability::NotReachable);
    EXPECT_FALSE(IsReachable(manual.Current()));
    manual.Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(IsReachable(manual.Current()));
}

}  // namespace
}  // namespace quorvane
