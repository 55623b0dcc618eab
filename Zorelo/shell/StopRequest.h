#pragma once
// The sync program's switch "/t": the stop request "S" raised in
// "SyncMemory", then a bounded wait for the program it asked to end.

#include "Zorelo/shell/SyncInstance.h"
#include "common/SharedMemory.h"
#include "platform/WinTypes.h"
#include "platform/process/ProcessEnd.h"
#include "platform/sync/WaitTimeout.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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
    // Ended, NotEnded: the errno of the pidfd that could not be had, the
    // process followed by its start time in its place; 0 where it had one.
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
    // Every wait of sending the request, for the turn as for the store, ends by the deadline.
    explicit StopRequest(platform::WaitClock::time_point sendDeadline);

    // Opens the store, asks whether a sync program runs, then adds "S" when
    // it is missing and raises it, in the turn where it was had.
    [[nodiscard]] std::optional<StopRequestNotSent> Send();
    // Once sent: waits up to the time-out for the program asked to end, the
    // one that claimed before it counted this request, and for its process.
    // Asked in the turn, the answer is final; without it, where none was
    // seen or a claimant could not be named, it asks again within the
    // time-out, as a start may still claim.
    [[nodiscard]] StopRequestEnd AwaitEnd(std::chrono::milliseconds wait);

private:
    // Whether the claimant counted before this request's raise, so that the request stops it.
    [[nodiscard]] bool CountedBeforeTheRaise(const SyncInstanceClaimant& claimant) const;
    void Follow(const SyncInstanceClaimant& claimant);
    void AskAgain();
    // What the last answer comes to, or nothing while it must be asked again.
    [[nodiscard]] std::optional<StopRequestEnd> Judge(platform::WaitClock::time_point deadline);
    // Once the claim says the program asked has gone: waits for its process too.
    [[nodiscard]] StopRequestEnd ProcessesEnd(platform::WaitClock::time_point deadline) const;
    // What the answer comes to once the time-out is over, after a last look.
    [[nodiscard]] StopRequestEnd TimedOut(platform::WaitClock::time_point deadline);
    [[nodiscard]] int ProcessErrno() const;

    platform::WaitLimit m_sendLimit;
    SyncInstanceTurn m_turn;
    // Held until the answer: a store that nobody holds starts anew, its
    // count at 0, and a start after the program asked would then count
    // before this request and pass for that program.
    std::optional<CSharedMemory> m_memory;
    bool m_askedInTurn = false;
    SyncInstanceAnswer m_program;
    // The count of the requests once this one was raised.
    DWORD m_raisedCount = 0;
    bool m_claimSeen = false;
    // A claimant that could not be named was seen.
    bool m_unnamedSeen = false;
    // The claimants that counted before the raise, by their identity.
    std::vector<platform::process::ProcessWatch> m_asked;
};
