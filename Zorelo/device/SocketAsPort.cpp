// A socket in the shape of the port read and write operations.

#include "Zorelo/device/SocketTransfer.h"

#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

// Shifting right undoes the left shift of SocketAsHandle and drops the tag bit: socket 5 becomes
// 10 before the tag is set, and comes back as 5.
SOCKET SocketFromHandle(HANDLE handle) {
    switch (PortKindOf(handle)) {
    case PortKind::socket:
        return static_cast<SOCKET>(reinterpret_cast<std::intptr_t>(handle) >> 1);
    case PortKind::serial:
        LogFormat(TRACE_ERROR, "SocketFromHandle: handle 0x%x is not a socket", HandleLogValue(handle));
        break;
    case PortKind::none:
        break;
    }
    return INVALID_SOCKET;
}

namespace {

// The socket behind the handle, or false with ERROR_INVALID_HANDLE.
bool socketOf(HANDLE handle, SOCKET& socket) {
    socket = SocketFromHandle(handle);
    if (socket != INVALID_SOCKET)
        return true;
    // The error code is set after the lookup, so the log line SocketFromHandle may write cannot
    // replace it.
    platform::setLastError(platform::ERROR_INVALID_HANDLE);
    return false;
}

} // namespace

bool ReadPortAsFile(const char* logText, HANDLE handle, const char* peerText, BYTE* buffer, DWORD count,
                    DWORD& bytesRead) {
    bytesRead = 0;
    SOCKET socket = INVALID_SOCKET;
    DWORD received = count;
    if (!socketOf(handle, socket) ||
        !ReadSocketDefaultTimeout(logText, socket, peerText, buffer, received, kConfiguredTimeout))
        return false;
    // Success means that all of count arrived, so count itself is the result. After a failure
    // bytesRead stays 0, even if part of the data already lies in the buffer.
    bytesRead = count;
    return true;
}

bool WritePortAsFile(const char* logText, HANDLE handle, const char* peerText, const BYTE* buffer,
                     DWORD count, DWORD& bytesWritten) {
    bytesWritten = 0;
    SOCKET socket = INVALID_SOCKET;
    DWORD sent = count;
    if (!socketOf(handle, socket) || !SocketSend(logText, peerText, socket, buffer, sent, 0))
        return false;
    // SocketSend succeeds when everything went out, so sent equals count here; a send that broke
    // off part way reports 0 bytes.
    bytesWritten = sent;
    return true;
}
