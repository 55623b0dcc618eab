#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the running program's process to end.

#include "Zorelo/shell/SyncInstance.h"
#include "common/SharedMemory.h"
#include "platform/WinTypes.h"
#include "records/SyncMemoryValues.h"

#include <chrono>

struct StopRequestSent {
    bool sent = false;
    // Why it was not sent: the store's error.
    DWORD error = 0;
    // Whether a sync program ran when the request was raised: it ends for it.
    SyncInstanceAnswer program;
};

// Longer than the program's own exit, which waits up to 5 s for its device thread.
inline constexpr std::chrono::milliseconds kStopRequestExitWait{10000};

// The requests raised so far; a program that starts takes this count in the
// instance's turn, as it claims its instance, and ends for any request beyond it.
[[nodiscard]] inline DWORD StopRequestCount(CSharedMemory& memory) {
    return memory.GetDwordValue(kStopValue, 0);
}
// Asks whether a sync program runs, then adds "S" when it is missing and
// raises it, both in the instance's turn (waited for up to turnWait).
[[nodiscard]] StopRequestSent SendStopRequest(std::chrono::milliseconds turnWait);
