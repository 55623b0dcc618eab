#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the running program's process to end.

#include "Zorelo/shell/SyncInstance.h"
#include "common/SharedMemory.h"
#include "platform/WinTypes.h"
#include "records/SyncMemoryValues.h"

#include <chrono>

// Longer than the program's own exit, which waits up to 5 s for its device thread.
inline constexpr std::chrono::milliseconds kStopRequestExitWait{10000};

// The requests raised so far; a program that starts takes this count in the
// instance's turn, as it claims its instance, and ends for any request beyond it.
[[nodiscard]] inline DWORD StopRequestCount(CSharedMemory& memory) {
    return memory.GetDwordValue(kStopValue, 0);
}

struct StopRequestEnd {
    enum class Outcome {
        // No sync program ran, and none that counted the requests before this one can still claim.
        NoneRuns,
        Ended,
        NotEnded,
        // The instance file cannot be used: error.
        InstanceUnusable,
        // Claimed, but the file named no process that runs until the wait was over.
        ClaimantUnnamed,
        // None was seen, but without the turn a start may still claim: error says why it was not had.
        TurnNotHad,
    };
    Outcome outcome;
    DWORD error = 0;
    // Ended, NotEnded: the errno of the pidfd that could not be had, the claim
    // asked in its place; 0 where the process itself was waited for.
    int processErrno = 0;
};

class StopRequest {
public:
    // Waits up to turnWait for the instance's turn.
    explicit StopRequest(std::chrono::milliseconds turnWait);

    // Asks whether a sync program runs, then adds "S" when it is missing and
    // raises it, in the turn where it was had. ERROR_SUCCESS, or the store's error.
    [[nodiscard]] DWORD Send();
    // Once sent: waits up to the time-out for the program that ran to end.
    // Without the turn, where none ran, it asks again for up to the time-out,
    // as a start may still claim; one seen then gets the time-out to end.
    [[nodiscard]] StopRequestEnd AwaitEnd(std::chrono::milliseconds wait);

private:
    SyncInstanceTurn m_turn;
    SyncInstanceAnswer m_program;
    bool m_askedInTurn = false;
};
