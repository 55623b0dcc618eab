#include "Zorelo/shell/StopRequest.h"

#include "platform/errors/Win32Errors.h"

#include <thread>

namespace {

using Outcome = StopRequestEnd::Outcome;
using Clock = std::chrono::steady_clock;

// Between two asks while a start may still claim.
constexpr std::chrono::milliseconds kAskAgainPause{50};

// Refused without effect when an earlier request added "S".
std::optional<StopRequestNotSent> RaiseStopRequest() {
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    if (memory.IsOpen()) {
        (void)memory.AddDwordValue(kStopValue, 0);
        if (memory.InterlockedIncrement(kStopValue))
            return std::nullopt;
    }
    return StopRequestNotSent{memory.GetLastError(), memory.GetFailedFile()};
}

} // namespace

StopRequest::StopRequest(std::chrono::milliseconds turnWait) : m_turn(turnWait) {}

std::optional<StopRequestNotSent> StopRequest::Send() {
    // A start counts its requests and claims its instance in its own turn,
    // so the program either is seen here or counts after this request.
    m_askedInTurn = m_turn.held();
    m_program = askSyncInstance();
    m_programSeen =
        m_program.state == SyncInstanceState::Runs || m_program.state == SyncInstanceState::Claiming;
    m_raiseOnceSeen = !m_askedInTurn && !m_programSeen;
    std::optional<StopRequestNotSent> notSent = RaiseStopRequest();
    m_turn.release();
    return notSent;
}

void StopRequest::Seen() {
    if (m_programSeen)
        return;
    m_programSeen = true;
    // A request that cannot be raised again leaves the wait to tell whether the program ended.
    if (m_raiseOnceSeen)
        (void)RaiseStopRequest();
}

StopRequestEnd StopRequest::AwaitEnd(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        switch (m_program.state) {
        case SyncInstanceState::Runs:
            Seen();
            switch (waitForSyncInstanceEnd(m_program, deadline)) {
            case SyncInstanceEnd::Ended:
                return {Outcome::Ended, 0, m_program.processErrno};
            case SyncInstanceEnd::Runs:
                return {Outcome::NotEnded, 0, m_program.processErrno};
            case SyncInstanceEnd::AskAgain:
                break;
            case SyncInstanceEnd::Unknown:
                return {Outcome::InstanceUnusable, platform::lastError(), m_program.processErrno};
            }
            break;
        case SyncInstanceState::Unknown:
            return {Outcome::InstanceUnusable, m_program.error};
        case SyncInstanceState::NoneRuns:
            if (m_askedInTurn)
                return {Outcome::NoneRuns};
            // The program seen before has let go of its claim.
            if (m_programSeen)
                return {Outcome::Ended, 0, m_program.processErrno};
            break;
        case SyncInstanceState::Claiming:
            Seen();
            break;
        }
        if (Clock::now() >= deadline)
            return TimedOut();
        std::this_thread::sleep_for(kAskAgainPause);
        // In the turn no start is between its count and its claim.
        m_askedInTurn = m_turn.take(std::chrono::milliseconds(0));
        m_program = askSyncInstance();
        m_turn.release();
    }
}

StopRequestEnd StopRequest::TimedOut() const {
    switch (m_program.state) {
    case SyncInstanceState::Runs:
        return {Outcome::NotEnded, 0, m_program.processErrno};
    case SyncInstanceState::Claiming:
        return {Outcome::ClaimantUnnamed};
    case SyncInstanceState::NoneRuns:
    case SyncInstanceState::Unknown:
        break;
    }
    return {Outcome::TurnNotHad, m_turn.error(), 0, m_turn.file()};
}
