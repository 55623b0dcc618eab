#include "Zorelo/shell/StopRequest.h"

#include "common/SharedMemory.h"
#include "platform/process/ProcessEnd.h"
#include "records/SyncMemoryValues.h"

#include <sys/types.h>

namespace {

// Published by the running program beside "TorvaSyncInstance"; withdrawn at its orderly end.
constexpr const char* kProcessIdValue = "TorvaSyncProcessId";
constexpr auto kLookInterval = std::chrono::milliseconds(50);

} // namespace

StopRequestSent SendStopRequest() {
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    if (!memory.IsOpen())
        return {false, memory.GetLastError(), 0};
    const DWORD running = memory.GetDwordValue(kProcessIdValue, 0);
    // Refused without effect when an earlier request added it.
    (void)memory.AddDwordValue(kStopValue, 0);
    if (!memory.InterlockedIncrement(kStopValue))
        return {false, memory.GetLastError(), 0};
    return {true, 0, running};
}

bool WaitForSyncProgramEnd(DWORD processId, std::chrono::milliseconds wait) {
    if (processId == 0)
        return true;
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    // Without the store only the process's end tells.
    const auto published = [&] {
        return !memory.IsOpen() || memory.GetDwordValue(kProcessIdValue, 0) == processId;
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!platform::process::waitForProcessEnd(static_cast<pid_t>(processId), kLookInterval) && published())
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    return true;
}
