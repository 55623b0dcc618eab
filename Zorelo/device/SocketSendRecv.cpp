// One traced send or receive on the server's socket.

#include "Zorelo/device/SocketTransfer.h"

#include "Zorelo/device/DeviceEvents.h"
#include "common/Utility.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr const char* kSocketSendRecvTag = "TorvaIISendRecv";
constexpr WORD kSocketEventCategory = 2;

struct Outcome {
    int result;  // bytes, 0 when the peer closed, or SOCKET_ERROR
    DWORD moved; // bytes moved before it
};

// send may take part of the bytes; the rest follows until all went or the socket failed.
Outcome sendAll(SOCKET socket, const BYTE* buffer, DWORD count, int flags) {
    DWORD sent = 0;
    while (sent < count) {
        const int n = platform::net::socketSend(socket, buffer + sent, count - sent, flags);
        // Zero ends the loop as well as an error, since a send that takes nothing would otherwise
        // repeat for ever. Of 100 bytes, takes of 60 and 40 give {100, 100}; 60 and then an error
        // give {SOCKET_ERROR, 60}.
        if (n <= 0)
            return {n, sent};
        sent += static_cast<DWORD>(n);
    }
    return {static_cast<int>(sent), sent};
}

// One receive, which may bring fewer bytes than asked for; TimedRead does the collecting.
Outcome receiveOnce(SOCKET socket, BYTE* buffer, DWORD count, int flags) {
    const int n = platform::net::socketRecv(socket, buffer, count, flags);
    // A negative result must not reach the cast, where it would turn into a huge unsigned byte
    // count.
    return {n, n > 0 ? static_cast<DWORD>(n) : 0};
}

void traceSocketTransfer(TransferDirection direction, const char* logText, const BYTE* buffer, DWORD count) {
    // Leaves before the hex dump is built, so transfers cost little at lower trace levels.
    if (CurrentTraceLevel() < TRACE_DEBUG3)
        return;
    std::string line = platform::formatString("%s %s:", logText, DirectionText(direction));
    if (count == 1)
        line = platform::formatString(" %s %-8s ", line.c_str(), ByteText(buffer[0]).c_str());
    else
        line += " " + TransferHexDump(logText, buffer, count);
    LogMessage(line, TRACE_DEBUG3);
}

void reportFailure(TransferDirection direction, const char* logText, const char* peerText, int result) {
    // Fetched once, so the trace line and the device event name the same error.
    const DWORD error = platform::net::lastSocketError();
    RaiseTraceLevel(platform::formatString("%s: failed on port: %s returned %d with wsaGLE code: %d: %s",
                                           kSocketSendRecvTag, peerText, result, static_cast<int>(error),
                                           ErrorCodeText(error).c_str()));
    ReportDeviceEvent(
        logText, direction == TransferDirection::send ? EVENT_SOCKET_SEND_FAILED : EVENT_SOCKET_RECV_FAILED,
        TRACE_ERROR, kSocketEventCategory, peerText, error);
}

} // namespace

// Runs one transfer and turns its Outcome into a bool, with count as both the request and the
// result. Failures split into three: an empty request, a peer that closed during a receive, and
// all others, which raise a device event.
bool TorvaIISendRecv(TransferDirection direction, const char* logText, const char* peerText, SOCKET socket,
                     BYTE* buffer, DWORD& count, int flags) {
    // The count is unsigned, so this catches zero. A receive of zero bytes would return 0 and look
    // like a closed connection.
    if (count < 1) {
        RaiseTraceLevel(platform::formatString("%s: request to %s < 1 byte prevented: %d", kSocketSendRecvTag,
                                               DirectionText(direction), static_cast<int>(count)));
        return false;
    }
    const Outcome outcome = direction == TransferDirection::send ? sendAll(socket, buffer, count, flags)
                                                                 : receiveOnce(socket, buffer, count, flags);
    if (outcome.result == SOCKET_ERROR)
        LogFormat(TRACE_INFO, "%s : %s, SOCKET_ERROR: %s", logText, kSocketSendRecvTag,
                  ErrorCodeText(platform::net::lastSocketError()).c_str());
    // Has to be worked out before count is overwritten, as it compares with the size asked for. A
    // receive of 64 that brings 10 passes, and count becomes 10.
    const bool moved = outcome.result >= 1 && static_cast<DWORD>(outcome.result) <= count;
    // Set on failure too, so the caller can see how much a broken send had already moved.
    count = outcome.moved;
    if (moved) {
        traceSocketTransfer(direction, logText, buffer, count);
        return true;
    }
    // A peer that closed in the normal way is traced without a device event. A send with result 0
    // does not come here and is reported as a failure.
    if (direction == TransferDirection::receive && outcome.result == 0) {
        const std::string closed =
            platform::formatString("%s: socket has been closed or zero bytes read", kSocketSendRecvTag);
        RaiseTraceLevel(closed);
        LogMessage(closed, TRACE_DEBUG4);
        return false;
    }
    reportFailure(direction, logText, peerText, outcome.result);
    return false;
}

bool SocketSend(const char* logText, const char* peerText, SOCKET socket, const BYTE* buffer, DWORD& count,
                int flags) {
    // A send only reads the buffer.
    return TorvaIISendRecv(TransferDirection::send, logText, peerText, socket, const_cast<BYTE*>(buffer),
                           count, flags);
}

bool SocketRecv(const char* logText, const char* peerText, SOCKET socket, BYTE* buffer, DWORD& count,
                int flags) {
    return TorvaIISendRecv(TransferDirection::receive, logText, peerText, socket, buffer, count, flags);
}
