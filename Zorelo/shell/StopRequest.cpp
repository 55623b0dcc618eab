#include "Zorelo/shell/StopRequest.h"

StopRequestSent SendStopRequest(std::chrono::milliseconds turnWait) {
    // A start counts its requests and claims its instance in its own turn,
    // so the program either is seen here or counts after this request.
    const SyncInstanceTurn turn(turnWait);
    StopRequestSent request{false, 0, askSyncInstance()};
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    if (!memory.IsOpen()) {
        request.error = memory.GetLastError();
        return request;
    }
    // Refused without effect when an earlier request added it.
    (void)memory.AddDwordValue(kStopValue, 0);
    if (!memory.InterlockedIncrement(kStopValue)) {
        request.error = memory.GetLastError();
        return request;
    }
    request.sent = true;
    return request;
}
