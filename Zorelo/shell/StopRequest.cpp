#include "Zorelo/shell/StopRequest.h"

#include "common/SharedMemory.h"
#include "records/SyncMemoryValues.h"

#include <algorithm>
#include <cstdint>
#include <thread>

namespace {

using Outcome = StopRequestEnd::Outcome;
using Clock = platform::WaitClock;

// Between two asks while a claimant that could not be named, or a start
// that may still claim without the turn, is awaited.
constexpr std::chrono::milliseconds kAskAgainPause{20};

// What the turn leaves of the deadline to the store: a running program takes
// the store's lock often and briefly, and a request whose turn used up its
// time could not wait out such a hold.
constexpr std::chrono::milliseconds kStoreShareOfTheDeadline{1000};

// Refused without effect when an earlier request added "S".
std::optional<StopRequestNotSent> RaiseStopRequest(CSharedMemory& memory, DWORD& raisedCount) {
    if (memory.IsOpen()) {
        (void)memory.AddDwordValue(kStopValue, 0);
        LONG raised = 0;
        if (memory.InterlockedIncrement(kStopValue, &raised)) {
            raisedCount = static_cast<DWORD>(raised);
            return std::nullopt;
        }
    }
    return StopRequestNotSent{memory.GetLastError(), memory.GetFailedFile()};
}

} // namespace

StopRequest::StopRequest(Clock::time_point sendDeadline)
    : m_sendLimit(platform::WaitLimit::until(sendDeadline)),
      m_turn(platform::WaitLimit::until(sendDeadline - kStoreShareOfTheDeadline)) {}

std::optional<StopRequestNotSent> StopRequest::Send() {
    // A start counts its requests and claims its instance in its own turn,
    // so the program either is seen here or counts after this request. The
    // store is held before the ask: the count that the program seen took
    // stays in it, whether that program ends before the raise or not.
    m_askedInTurn = m_turn.held();
    m_memory.emplace(kSyncMemoryName, kSyncMemorySize, nullptr, CSharedMemory::kSuiteLog, m_sendLimit);
    m_program = askSyncInstance();
    std::optional<StopRequestNotSent> notSent = RaiseStopRequest(*m_memory, m_raisedCount);
    m_turn.release();
    return notSent;
}

bool StopRequest::CountedBeforeTheRaise(const SyncInstanceClaimant& claimant) const {
    // The count wraps as the 32-bit value does.
    return static_cast<std::int32_t>(m_raisedCount - claimant.stopRequestsCounted) > 0;
}

void StopRequest::Follow(const SyncInstanceClaimant& claimant) {
    if (std::none_of(m_asked.begin(), m_asked.end(), [&](const platform::process::ProcessWatch& asked) {
            return asked.identity() == claimant.process;
        }))
        m_asked.emplace_back(claimant.process);
}

StopRequestEnd StopRequest::AwaitEnd(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        if (const std::optional<StopRequestEnd> end = Judge(deadline))
            return *end;
        if (Clock::now() >= deadline)
            return TimedOut(deadline);
        std::this_thread::sleep_for(kAskAgainPause);
        AskAgain();
    }
}

void StopRequest::AskAgain() {
    // In the turn no start is between its count and its claim.
    m_askedInTurn = m_turn.take(0);
    m_program = askSyncInstance();
    m_turn.release();
}

std::optional<StopRequestEnd> StopRequest::Judge(Clock::time_point deadline) {
    switch (m_program.state) {
    case SyncInstanceState::Unknown:
        return StopRequestEnd{Outcome::InstanceUnusable, m_program.error, ProcessErrno()};
    case SyncInstanceState::Runs:
        m_claimSeen = true;
        // A start that counted this request runs on: the program asked has gone.
        if (!CountedBeforeTheRaise(m_program.claimant))
            return ProcessesEnd(deadline);
        Follow(m_program.claimant);
        // In the turn it is the one program asked: no start that counted
        // before the raise is still to claim.
        if (m_askedInTurn)
            return ProcessesEnd(deadline);
        return std::nullopt;
    case SyncInstanceState::Claiming:
        m_claimSeen = true;
        m_unnamedSeen = true;
        return std::nullopt;
    case SyncInstanceState::NoneRuns:
        // A claimant that was never named may have written its record
        // since, and its process may still be ending.
        if (m_unnamedSeen)
            if (const std::optional<SyncInstanceClaimant> last = lastSyncInstanceClaimant();
                last && CountedBeforeTheRaise(*last))
                Follow(*last);
        if (m_claimSeen)
            return ProcessesEnd(deadline);
        if (m_askedInTurn)
            return StopRequestEnd{Outcome::NoneRuns};
        return std::nullopt;
    }
    return std::nullopt;
}

StopRequestEnd StopRequest::ProcessesEnd(Clock::time_point deadline) const {
    for (const platform::process::ProcessWatch& asked : m_asked) {
        const auto left =
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds::zero());
        if (!asked.endedWithin(left))
            return {Outcome::NotEnded, 0, ProcessErrno()};
    }
    return {Outcome::Ended, 0, ProcessErrno()};
}

StopRequestEnd StopRequest::TimedOut(Clock::time_point deadline) {
    // What was seen last may have ended meanwhile, as a request held past its deadline finds.
    AskAgain();
    if (const std::optional<StopRequestEnd> end = Judge(deadline))
        return *end;
    const bool askedRuns = std::any_of(m_asked.begin(), m_asked.end(), [](const auto& asked) {
        return !asked.endedWithin(std::chrono::milliseconds::zero());
    });
    switch (m_program.state) {
    case SyncInstanceState::Runs:
        return {Outcome::NotEnded, 0, ProcessErrno()};
    case SyncInstanceState::Claiming:
        if (askedRuns)
            return {Outcome::NotEnded, 0, ProcessErrno()};
        return {Outcome::ClaimantUnnamed};
    case SyncInstanceState::NoneRuns:
    case SyncInstanceState::Unknown:
        break;
    }
    return {Outcome::TurnNotHad, m_turn.error(), 0, m_turn.file()};
}

int StopRequest::ProcessErrno() const {
    for (const platform::process::ProcessWatch& asked : m_asked)
        if (asked.pidfdErrno() != 0)
            return asked.pidfdErrno();
    return 0;
}
