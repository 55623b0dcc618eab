#pragma once
// The record the session thread shares with the relay thread KtToSrv during
// a pass-through. Flags are single bytes and counts whole 32-bit values,
// each read and written as one atomic step.

#include "platform/WinTypes.h"
#include "platform/net/SocketIo.h"

#include <atomic>

struct PassThroughParams {
    PassThroughParams(SOCKET socket, HANDLE port) : sktServer(socket), hPort(port) {}

    const SOCKET sktServer;      // where KtToSrv sends the device's answers
    const HANDLE hPort;          // the handed-over port both threads use
    const DWORD dwEndRounds = 5; // read passes KtToSrv still makes after bSynchronizeEnd
    std::atomic<BYTE> bEnd{0};
    std::atomic<BYTE> bSynchronizeEnd{0}; // the server has finished or timed out: drain, then stop
    std::atomic<BYTE> bOnline{0};         // set while KtToSrv runs
    std::atomic<BYTE> bForceExit{0};      // KtToSrv must stop at once
    // Bytes per port read while above 1; 1 means single bytes.
    std::atomic<DWORD> dwCountBytesToReadFromDev{1};
};
