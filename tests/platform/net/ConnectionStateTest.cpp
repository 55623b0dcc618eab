/*
 * Checks how a connection state is derived from a list of network interfaces, first on made-up
 * lists and then on the machine's own. One interface that is up, is not loopback and has an IPv4
 * or IPv6 address is enough.
 */
#include "platform/net/ConnectionState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <net/if.h>
#include <sys/socket.h>

using namespace platform::net;

namespace {

struct StateCase {
    const char* what;
    std::vector<InterfaceAddress> interfaces;
    bool connected;
};

TEST(ConnectionStateTest, OnlyAnInterfaceThatIsUpWithAnAddressAndNotLoopbackConnects) {
    const StateCase cases[] = {
        {"none", {}, false},
        {"loopback only",
         {{"lo", IFF_UP | IFF_LOOPBACK, AF_INET}, {"lo", IFF_UP | IFF_LOOPBACK, AF_INET6}},
         false},
        {"down", {{"eth0", 0, AF_INET}}, false},
        {"link without address", {{"eth0", IFF_UP, AF_PACKET}}, false},
        {"ipv4", {{"lo", IFF_UP | IFF_LOOPBACK, AF_INET}, {"eth0", IFF_UP, AF_INET}}, true},
        {"ipv6", {{"wlan0", IFF_UP | IFF_RUNNING, AF_INET6}}, true},
    };
    for (const StateCase& c : cases) {
        // Starts with bits set, so that a result of 0 shows the flags were cleared and not just
        // left alone.
        DWORD flags = 0xFF;
        EXPECT_EQ(connectedState(c.interfaces, flags), c.connected) << c.what;
        EXPECT_EQ(flags, c.connected ? INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED : 0u)
            << c.what;
    }
}

TEST(ConnectionStateTest, TheSystemsInterfacesIncludeLoopbackAndDecideTheState) {
    const std::vector<InterfaceAddress> interfaces = interfaceAddresses();
    EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(),
                            [](const InterfaceAddress& entry) { return entry.flags & IFF_LOOPBACK; }));
    DWORD flags = 0;
    // The expected value is computed from the live list, so the test holds with or without a
    // network.
    EXPECT_EQ(connectedState(flags), std::any_of(interfaces.begin(), interfaces.end(), isConnectedInterface));
}

} // namespace
