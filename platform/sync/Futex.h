#pragma once
// Waiting on and waking 32-bit words of files that several processes map
// MAP_SHARED; hence the shared futex operations, never the PRIVATE ones.

#include "platform/sync/WaitTimeout.h"

#include <cstdint>
#include <span>

namespace platform {

enum class FutexWaitMethod {
    // futex_waitv: one sleep on every word at once.
    Vector,
    // For kernels without futex_waitv: a plain wait on the first word, cut
    // into short slices when there are others to look at.
    Sliced,
};

struct FutexWaiter {
    std::uint32_t* word;
    std::uint32_t expected;
};

// Vector, unless this kernel lacks futex_waitv.
[[nodiscard]] FutexWaitMethod preferredFutexWaitMethod();

// Sleeps until one of the words may have left its expected value, the
// deadline passes, or for no reason at all: the caller looks again either
// way. False, with the last error set, when the kernel refuses the wait.
[[nodiscard]] bool futexWaitAny(std::span<const FutexWaiter> waiters, const WaitDeadline& deadline,
                                FutexWaitMethod method);

void futexWakeAll(std::uint32_t* word);

} // namespace platform
