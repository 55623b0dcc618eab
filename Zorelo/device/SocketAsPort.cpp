// A socket in the shape of the port read and write operations.

#include "Zorelo/device/SocketTransfer.h"

bool ReadPortAsFile(const char* logText, HANDLE socket, const char* peerText, BYTE* buffer, DWORD count,
                    DWORD& bytesRead, OverlappedRecord* /*ignored*/) {
    bytesRead = 0;
    DWORD received = count;
    if (!ReadSocketDefaultTimeout(logText, SocketFromHandle(socket), peerText, buffer, received,
                                  kConfiguredTimeout))
        return false;
    bytesRead = count;
    return true;
}

bool WritePortAsFile(const char* logText, HANDLE socket, const char* peerText, const BYTE* buffer,
                     DWORD count, DWORD& bytesWritten, OverlappedRecord* /*ignored*/) {
    bytesWritten = 0;
    DWORD sent = count;
    if (!SocketSend(logText, peerText, SocketFromHandle(socket), buffer, sent, 0))
        return false;
    bytesWritten = sent;
    return true;
}
