#pragma once
// The traced socket primitives of the server session, and a socket in the
// shape of the port operations, behind a handle of the socket kind
// (PortHandleKind.h).

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/PortHandleKind.h"
#include "Zorelo/device/TransferLog.h"
#include "platform/net/SocketIo.h"

#include <chrono>
#include <cstdint>

// A send delivers all of count; a receive succeeds with 1 to count bytes.
// count becomes the bytes moved.
bool TorvaIISendRecv(TransferDirection direction, const char* logText, const char* peerText, SOCKET socket,
                     BYTE* buffer, DWORD& count, int flags);
bool SocketSend(const char* logText, const char* peerText, SOCKET socket, const BYTE* buffer, DWORD& count,
                int flags);
bool SocketRecv(const char* logText, const char* peerText, SOCKET socket, BYTE* buffer, DWORD& count,
                int flags);

// Asks ReadSocketDefaultTimeout for the configured "Timeout". Every DWORD
// of seconds is a time-out of its own, the largest too.
inline constexpr std::chrono::seconds kConfiguredTimeout{-1};

// True only when all of count arrived within the time-out; count becomes the bytes received.
bool ReadSocketWithTimeout(const char* logText, SOCKET socket, const char* peerText, BYTE* buffer,
                           DWORD& count, std::chrono::seconds timeout);
bool ReadSocketDefaultTimeout(const char* logText, SOCKET socket, const char* peerText, BYTE* buffer,
                              DWORD& count, std::chrono::seconds timeout);

// Both fail at once, with ERROR_INVALID_HANDLE, on a handle that is not a socket's.
bool ReadPortAsFile(const char* logText, HANDLE socket, const char* peerText, BYTE* buffer, DWORD count,
                    DWORD& bytesRead);
bool WritePortAsFile(const char* logText, HANDLE socket, const char* peerText, const BYTE* buffer,
                     DWORD count, DWORD& bytesWritten);

// INVALID_SOCKET becomes INVALID_HANDLE_VALUE.
[[nodiscard]] inline HANDLE SocketAsHandle(SOCKET socket) {
    return reinterpret_cast<HANDLE>((static_cast<std::uintptr_t>(socket) << 1) | kSocketHandleTag);
}
// The socket behind a socket's handle; INVALID_SOCKET for none, and logged for another kind's handle.
[[nodiscard]] SOCKET SocketFromHandle(HANDLE handle);
