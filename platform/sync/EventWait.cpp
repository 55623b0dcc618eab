/*
 * Compares each event's shared counter with the m_seen of its object and sleeps in futexWaitAny
 * between rounds. A round takes one snapshot of the counters, judges it, checks the deadline and
 * sleeps on that same snapshot, so a change made after it ends the sleep.
 */
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"

#include <algorithm>
#include <array>

namespace platform {

DWORD waitForEvents(std::span<NamedEvent* const> events, bool waitAll, DWORD timeoutMs) {
    return waitForEvents(events, waitAll, timeoutMs, preferredFutexWaitMethod());
}

DWORD waitForEvents(std::span<NamedEvent* const> events, bool waitAll, DWORD timeoutMs,
                    FutexWaitMethod method) {
    if (events.empty() || events.size() > MAXIMUM_WAIT_OBJECTS) {
        setLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Fixed once, so that rounds begun by idle wakes do not lengthen the wait.
    const WaitDeadline deadline = deadlineAfter(timeoutMs);
    const NamedEvent::Sleepers asleep(events);
    const std::size_t count = events.size();
    std::array<std::uint32_t, MAXIMUM_WAIT_OBJECTS> now{};
    const auto moved = [&](std::size_t i) { return now[i] != events[i]->m_seen; };
    const auto look = [&](std::size_t i) { events[i]->m_seen = now[i]; };

    // The wait's result once it is over; what it reports has then been looked at.
    const auto finished = [&]() -> std::optional<DWORD> {
        if (waitAll) {
            for (std::size_t i = 0; i < count; ++i)
                if (!moved(i))
                    return std::nullopt;
            // Looked at only after all have moved; a wait that times out leaves every m_seen as it
            // was.
            for (std::size_t i = 0; i < count; ++i)
                look(i);
            return WAIT_OBJECT_0;
        }
        for (std::size_t i = 0; i < count; ++i)
            if (moved(i)) {
                // With events 1 and 2 both moved, this returns WAIT_OBJECT_0 + 1 and leaves 2 for
                // the next wait.
                look(i);
                return WAIT_OBJECT_0 + static_cast<DWORD>(i);
            }
        return std::nullopt;
    };

    for (;;) {
        for (std::size_t i = 0; i < count; ++i)
            now[i] = events[i]->current();
        if (const auto result = finished())
            return *result;
        // Checked after the look, so a change already made wins over a timeout.
        if (hasPassed(deadline))
            return WAIT_TIMEOUT;
        // Sleep only on the counters that have not moved; the others would wake us at once.
        std::array<FutexWaiter, MAXIMUM_WAIT_OBJECTS> waiters{};
        std::size_t sleepers = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (!moved(i))
                waiters[sleepers++] = FutexWaiter{events[i]->counter(), now[i]};
        if (!futexWaitAny({waiters.data(), sleepers}, deadline, method))
            return WAIT_FAILED;
    }
}

} // namespace platform
