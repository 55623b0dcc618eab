#pragma once
// A TCP client connection to an IPv4 address, given up after a time-out.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace platform::net {

// ERROR_SUCCESS with the connected (blocking) socket, ERROR_INVALID_PARAMETER
// for an address that is not dotted IPv4, WSAETIMEDOUT after the time-out,
// otherwise the Win32 number of the refusal (WSAECONNREFUSED...). The last
// socket error is set to the same number.
[[nodiscard]] DWORD connectTcp(const std::string& dottedAddress, std::uint16_t port,
                               std::chrono::milliseconds timeout, UniqueFd& socket);

} // namespace platform::net
