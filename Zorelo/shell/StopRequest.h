#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the running program's process to end.

#include "Zorelo/shell/SyncInstance.h"
#include "common/SharedMemory.h"
#include "platform/WinTypes.h"
#include "records/SyncMemoryValues.h"

#include <chrono>
#include <optional>
#include <string>

// Longer than the program's own exit, which waits up to 5 s for its device thread.
inline constexpr std::chrono::milliseconds kStopRequestExitWait{10000};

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
        // None was seen, but without the turn a start may still claim: error says
        // why it was not had, and file where.
        TurnNotHad,
    };
    Outcome outcome;
    DWORD error = 0;
    // Ended, NotEnded: the errno of the pidfd that could not be had, the claim
    // asked in its place; 0 where the process itself was waited for.
    int processErrno = 0;
    std::string file{};
};

// Why the request could not be raised: the store's error, and where a wait of
// the store ran out, the file it waited for.
struct StopRequestNotSent {
    DWORD error;
    std::string timedOutFile;
};

class StopRequest {
public:
    // Waits up to turnWait for the instance's turn.
    explicit StopRequest(std::chrono::milliseconds turnWait);

    // Asks whether a sync program runs, then adds "S" when it is missing and
    // raises it, in the turn where it was had. Nothing once raised.
    [[nodiscard]] std::optional<StopRequestNotSent> Send();
    // Once sent: waits up to the time-out for the program that ran to end.
    // Without the turn, where none ran, it asks again within the time-out, as
    // a start may still claim.
    [[nodiscard]] StopRequestEnd AwaitEnd(std::chrono::milliseconds wait);

private:
    // Once a program is seen claimed: it has counted the requests by then.
    void Seen();
    // What the last answer comes to once the time-out is over.
    [[nodiscard]] StopRequestEnd TimedOut() const;

    SyncInstanceTurn m_turn;
    SyncInstanceAnswer m_program;
    bool m_askedInTurn = false;
    bool m_programSeen = false;
    // Sent without the turn while none was seen: a start then before its count
    // may have counted this request, and gets one more once it is seen.
    bool m_raiseOnceSeen = false;
};
