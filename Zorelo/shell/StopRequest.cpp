#include "Zorelo/shell/StopRequest.h"

#include "platform/errors/Win32Errors.h"

#include <thread>

namespace {

using Outcome = StopRequestEnd::Outcome;
using Clock = std::chrono::steady_clock;

// Between two asks while a start may still claim.
constexpr std::chrono::milliseconds kAskAgainPause{50};

// Refused without effect when an earlier request added "S".
DWORD RaiseStopRequest() {
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    if (!memory.IsOpen())
        return memory.GetLastError();
    (void)memory.AddDwordValue(kStopValue, 0);
    if (!memory.InterlockedIncrement(kStopValue))
        return memory.GetLastError();
    return platform::ERROR_SUCCESS;
}

StopRequestEnd EndOf(const SyncInstanceAnswer& running, std::chrono::milliseconds wait) {
    switch (waitForSyncInstanceEnd(running, wait)) {
    case SyncInstanceEnd::Ended:
        return {Outcome::Ended, 0, running.processErrno};
    case SyncInstanceEnd::Runs:
        return {Outcome::NotEnded, 0, running.processErrno};
    case SyncInstanceEnd::Unknown:
        break;
    }
    return {Outcome::InstanceUnusable, platform::lastError(), running.processErrno};
}

} // namespace

StopRequest::StopRequest(std::chrono::milliseconds turnWait) : m_turn(turnWait) {}

DWORD StopRequest::Send() {
    // A start counts its requests and claims its instance in its own turn,
    // so the program either is seen here or counts after this request.
    m_askedInTurn = m_turn.held();
    m_program = askSyncInstance();
    const DWORD error = RaiseStopRequest();
    m_turn.release();
    return error;
}

StopRequestEnd StopRequest::AwaitEnd(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        switch (m_program.state) {
        case SyncInstanceState::Runs:
            return EndOf(m_program, wait);
        case SyncInstanceState::Unknown:
            return {Outcome::InstanceUnusable, m_program.error};
        case SyncInstanceState::NoneRuns:
            if (m_askedInTurn)
                return {Outcome::NoneRuns};
            break;
        case SyncInstanceState::Claiming:
            break;
        }
        if (Clock::now() >= deadline)
            return m_program.state == SyncInstanceState::Claiming
                       ? StopRequestEnd{Outcome::ClaimantUnnamed}
                       : StopRequestEnd{Outcome::TurnNotHad, m_turn.error()};
        std::this_thread::sleep_for(kAskAgainPause);
        // In the turn no start is between its count and its claim.
        m_askedInTurn = m_turn.take(std::chrono::milliseconds(0));
        m_program = askSyncInstance();
        m_turn.release();
    }
}
