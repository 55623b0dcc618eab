#include "Zorelo/shell/StopRequest.h"

#include "Zorelo/shell/SyncInstance.h"

#include <thread>

namespace {

// Published by the running program beside "TorvaSyncInstance"; withdrawn at its orderly end.
constexpr const char* kProcessIdValue = "TorvaSyncProcessId";
constexpr auto kLookInterval = std::chrono::milliseconds(50);

} // namespace

StopRequestSent SendStopRequest() {
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    if (!memory.IsOpen())
        return {false, memory.GetLastError()};
    // Refused without effect when an earlier request added it.
    (void)memory.AddDwordValue(kStopValue, 0);
    if (!memory.InterlockedIncrement(kStopValue))
        return {false, memory.GetLastError()};
    return {true, 0};
}

bool WaitForSyncProgramEnd(std::chrono::milliseconds wait) {
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    // A program still starting has published nothing yet; its instance lock tells all the same.
    DWORD published = 0;
    const auto ended = [&] {
        if (!syncInstanceRuns().value_or(true))
            return true;
        const DWORD now = memory.IsOpen() ? memory.GetDwordValue(kProcessIdValue, 0) : 0;
        if (published != 0 && now != published)
            return true;
        published = now;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!ended()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLookInterval);
    }
    return true;
}
