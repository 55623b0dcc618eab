#pragma once
// Millisecond time-outs of the waits, counted as Windows counts them, on the
// monotonic clock so that a step of the wall clock changes no wait.

#include "platform/WinTypes.h"

#include <chrono>
#include <optional>

namespace platform {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

using WaitClock = std::chrono::steady_clock;
// When a wait gives up; none for a wait without limit.
using WaitDeadline = std::optional<WaitClock::time_point>;

[[nodiscard]] inline WaitDeadline deadlineAfter(DWORD timeoutMs) {
    if (timeoutMs == INFINITE)
        return std::nullopt;
    return WaitClock::now() + std::chrono::milliseconds(timeoutMs);
}

// How long a wait may last: its own time-out, counted from when it begins to
// wait, or a deadline that several waits of one request share.
class WaitLimit {
public:
    // A time-out in milliseconds, as Windows counts them (INFINITE: no limit).
    constexpr WaitLimit(DWORD timeoutMs) : m_timeoutMs(timeoutMs) {}
    [[nodiscard]] static constexpr WaitLimit until(WaitClock::time_point deadline) {
        WaitLimit limit(0);
        limit.m_deadline = deadline;
        return limit;
    }

    // When the wait gives up; a time-out reads the clock here, so a wait that
    // never has to wait never reads it.
    [[nodiscard]] WaitDeadline deadline() const {
        return m_deadline ? m_deadline : deadlineAfter(m_timeoutMs);
    }

private:
    DWORD m_timeoutMs;
    WaitDeadline m_deadline;
};

[[nodiscard]] inline bool hasPassed(const WaitDeadline& deadline) {
    return deadline && WaitClock::now() >= *deadline;
}

} // namespace platform
