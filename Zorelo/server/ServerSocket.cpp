/*
 * Owns the server connection and moves whole blocks of bytes over a socket. Connect fills
 * m_socket, and Close empties it; the two transfer functions take a plain socket and own nothing.
 * Both loop until the full count is through, because a stream socket may give or take fewer bytes
 * than asked.
 */
#include "Zorelo/server/ServerSocket.h"

#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/device/TransferLog.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/net/TcpConnect.h"

#include <sys/socket.h>

DWORD ServerSocket::Connect(const std::string& dottedAddress, DWORD port, std::chrono::seconds timeout) {
    // Checked before the cast below, which would turn 70000 into port 4464.
    if (port > 0xFFFF) {
        platform::net::setLastSocketError(platform::ERROR_INVALID_PARAMETER);
        return platform::ERROR_INVALID_PARAMETER;
    }
    return platform::net::connectTcp(dottedAddress, static_cast<std::uint16_t>(port), timeout, m_socket);
}

// The descriptor stays open, so its number cannot be reused while another thread is still inside a
// call on it.
void ServerSocket::ShutDown() const {
    if (m_socket)
        ::shutdown(m_socket.get(), SHUT_RDWR);
}

void ServerSocket::Close() {
    ShutDown();
    m_socket.reset();
}

bool ReadWhole(const char* logText, SOCKET socket, BYTE* buffer, DWORD count, std::chrono::seconds timeout) {
    const std::time_t start = platform::clock().now();
    DWORD received = 0;
    while (received < count) {
        const std::chrono::seconds elapsed(platform::clock().now() - start);
        if (elapsed > timeout)
            return false;
        // On entry part is the count wanted, on return the count received: with 60 of 100 bytes
        // in, the next read asks for 40 at buffer + 60, within the seconds left.
        DWORD part = count - received;
        (void)ReadSocketDefaultTimeout(logText, socket, "none", buffer + received, part, timeout - elapsed);
        // Nothing at all: the time-out passed, the server closed or the socket failed.
        if (part == 0)
            return false;
        received += part;
    }
    return true;
}

bool SendUnlogged(SOCKET socket, std::span<const BYTE> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = platform::net::socketSend(socket, bytes.data() + sent, bytes.size() - sent, 0);
        if (n <= 0) {
            // Read before logging, which could replace the error number.
            const DWORD error = platform::net::lastSocketError();
            LogFormat(TRACE_ERROR, "%s: send failed after %zu of %zu bytes: %d %s", "SendUnlogged", sent,
                      bytes.size(), static_cast<int>(error), ErrorCodeText(error).c_str());
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}
