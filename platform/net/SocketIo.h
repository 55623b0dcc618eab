#pragma once
// TCP socket I/O in place of Windows Sockets: send without SIGPIPE, receive,
// a readable wait, and the calling thread's last socket error as a Win32 /
// Windows Sockets number (ECONNRESET is 10054).

#include "platform/WinTypes.h"

#include <chrono>
#include <cstddef>

// A connected socket is its descriptor.
using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

namespace platform::net {

// Bytes sent, or SOCKET_ERROR with the last socket error set. A peer that
// has gone never raises SIGPIPE.
[[nodiscard]] int socketSend(SOCKET socket, const void* data, std::size_t length, int flags);
// Bytes received, 0 when the peer closed, or SOCKET_ERROR with the last socket error set.
[[nodiscard]] int socketRecv(SOCKET socket, void* data, std::size_t length, int flags);

enum class WaitResult { readable, timedOut, failed };
// A socket that the peer closed or reset counts as readable: the receive says how.
[[nodiscard]] WaitResult waitReadable(SOCKET socket, std::chrono::milliseconds timeout);

[[nodiscard]] DWORD lastSocketError();
void setLastSocketError(DWORD code);

} // namespace platform::net
