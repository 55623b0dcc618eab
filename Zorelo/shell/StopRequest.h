#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the running program to end.

#include "platform/WinTypes.h"

#include <chrono>

struct StopRequestSent {
    bool sent = false;
    // Why it was not sent: the store's error.
    DWORD error = 0;
    // The running program's process id as it published it; 0 when none runs.
    DWORD runningProcess = 0;
};

// Longer than the program's own exit, which waits up to 5 s for its device thread.
inline constexpr std::chrono::milliseconds kStopRequestExitWait{10000};

// Adds "S" when it is missing and raises it.
[[nodiscard]] StopRequestSent SendStopRequest();
// True once the process is gone or has withdrawn its published id (its
// orderly exit is done); false when it still runs after the wait.
[[nodiscard]] bool WaitForSyncProgramEnd(DWORD processId, std::chrono::milliseconds wait);
