/*
 * Reads the system's interface addresses, tests each record and reduces them to a yes or no with
 * matching flags. A failed query gives an empty list and therefore reads as not connected.
 */
#include "platform/net/ConnectionState.h"

#include <algorithm>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::net {

std::vector<InterfaceAddress> interfaceAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    // Frees the system's list on every way out, even if push_back throws; the entries hold copies
    // of the names and outlive it.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    std::vector<InterfaceAddress> entries;
    // An interface without an address has a null ifa_addr; it becomes AF_UNSPEC, which
    // isConnectedInterface rejects.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        entries.push_back({entry->ifa_name ? entry->ifa_name : "", entry->ifa_flags,
                           entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC});
    return entries;
}

bool isConnectedInterface(const InterfaceAddress& entry) {
    const bool hasAddress = entry.addressFamily == AF_INET || entry.addressFamily == AF_INET6;
    return (entry.flags & IFF_UP) && !(entry.flags & IFF_LOOPBACK) && hasAddress;
}

bool connectedState(std::span<const InterfaceAddress> interfaces, DWORD& flags) {
    const bool connected = std::any_of(interfaces.begin(), interfaces.end(), isConnectedInterface);
    // Overwrites the caller's flags: 0x02 | 0x40 = 0x42 when connected, otherwise 0.
    flags = connected ? INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED : 0;
    return connected;
}

bool connectedState(DWORD& flags) {
    return connectedState(interfaceAddresses(), flags);
}

} // namespace platform::net
