#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the running program to end.

#include "common/SharedMemory.h"
#include "platform/WinTypes.h"
#include "records/SyncMemoryValues.h"

#include <chrono>

struct StopRequestSent {
    bool sent = false;
    // Why it was not sent: the store's error.
    DWORD error = 0;
};

// Longer than the program's own exit, which waits up to 5 s for its device thread.
inline constexpr std::chrono::milliseconds kStopRequestExitWait{10000};

// The requests raised so far; a program that starts takes this count before
// it claims its instance and ends for any request beyond it.
[[nodiscard]] inline DWORD StopRequestCount(CSharedMemory& memory) {
    return memory.GetDwordValue(kStopValue, 0);
}
// Adds "S" when it is missing and raises it.
[[nodiscard]] StopRequestSent SendStopRequest();
// True once the sync program that ran when asked is gone or has withdrawn
// the id it published (its orderly exit is done); false when it still runs
// after the wait.
[[nodiscard]] bool WaitForSyncProgramEnd(std::chrono::milliseconds wait);
