#pragma once
// Whether the computer is connected, as the internet connection-state query
// answers it: connected when some interface other than loopback is up and has
// an address.

#include "platform/WinTypes.h"

#include <span>
#include <string>
#include <vector>

namespace platform::net {

// Connection-state flags.
inline constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
inline constexpr DWORD INTERNET_CONNECTION_OFFLINE = 0x20;
inline constexpr DWORD INTERNET_CONNECTION_CONFIGURED = 0x40;

// One address record of an interface.
struct InterfaceAddress {
    std::string name;
    unsigned flags = 0;    // IFF_...
    int addressFamily = 0; // AF_INET, AF_INET6, or another family (no IP address)
};

[[nodiscard]] std::vector<InterfaceAddress> interfaceAddresses();
[[nodiscard]] bool isConnectedInterface(const InterfaceAddress& entry);

// True with LAN | CONFIGURED when an interface connects; false with 0 otherwise.
[[nodiscard]] bool connectedState(std::span<const InterfaceAddress> interfaces, DWORD& flags);
[[nodiscard]] bool connectedState(DWORD& flags);

} // namespace platform::net
