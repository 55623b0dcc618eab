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

[[nodiscard]] inline bool hasPassed(const WaitDeadline& deadline) {
    return deadline && WaitClock::now() >= *deadline;
}

} // namespace platform
