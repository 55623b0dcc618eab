#pragma once
// The session's connection to the server. It is closed exactly once,
// whichever path ends the session, and can be shut down from the session's
// thread to free the relay from a send the server does not take.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"
#include "platform/net/SocketIo.h"

#include <chrono>
#include <span>
#include <string>

class ServerSocket {
public:
    // ERROR_SUCCESS, or the Win32 number of the failure (the last socket error too).
    [[nodiscard]] DWORD Connect(const std::string& dottedAddress, DWORD port, std::chrono::seconds timeout);
    [[nodiscard]] SOCKET get() const { return m_socket.get(); }
    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(m_socket); }
    // No more sending or receiving; a send or receive blocked on the socket returns.
    void ShutDown() const;
    // Shut down and closed; later calls do nothing.
    void Close();

private:
    platform::UniqueFd m_socket;
};

// Reads exactly count bytes within the time-out, however the server's bytes
// are cut into segments; false when they did not all come.
[[nodiscard]] bool ReadWhole(const char* logText, SOCKET socket, BYTE* buffer, DWORD count,
                             std::chrono::seconds timeout);

// A send whose bytes never reach the log (the registration record holds the
// owner's personal details); only its length and outcome are logged by the caller.
[[nodiscard]] bool SendUnlogged(SOCKET socket, std::span<const BYTE> bytes);
