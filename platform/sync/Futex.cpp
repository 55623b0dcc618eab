#include "platform/sync/Futex.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a sliced wait sleeps on one word before it looks at the others.
constexpr auto kSlice = std::chrono::milliseconds(2);

timespec toTimespec(WaitClock::duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(span - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// A wait that ended for any reason but a refusal leaves the looking to the caller.
bool endedNormally(long result) {
    if (result >= 0 || errno == EAGAIN || errno == ETIMEDOUT || errno == EINTR)
        return true;
    setLastErrorFromErrno();
    return false;
}

bool waitVector(std::span<const FutexWaiter> waiters, const WaitDeadline& deadline) {
    std::array<futex_waitv, 128> vector{};
    const std::size_t count = std::min(waiters.size(), vector.size());
    for (std::size_t i = 0; i < count; ++i)
        vector[i] =
            futex_waitv{waiters[i].expected, reinterpret_cast<std::uintptr_t>(waiters[i].word), FUTEX_32, 0};
    // futex_waitv takes an absolute time on the clock that steady_clock reads.
    timespec until{};
    if (deadline)
        until = toTimespec(deadline->time_since_epoch());
    return endedNormally(
        syscall(SYS_futex_waitv, vector.data(), count, 0, deadline ? &until : nullptr, CLOCK_MONOTONIC));
}

bool waitSliced(std::span<const FutexWaiter> waiters, const WaitDeadline& deadline) {
    std::optional<WaitClock::duration> span;
    if (deadline)
        span = std::max(*deadline - WaitClock::now(), WaitClock::duration::zero());
    if (waiters.size() > 1)
        span = std::min<WaitClock::duration>(span.value_or(kSlice), kSlice);
    timespec relative{};
    if (span)
        relative = toTimespec(*span);
    return endedNormally(syscall(SYS_futex, waiters[0].word, FUTEX_WAIT, waiters[0].expected,
                                 span ? &relative : nullptr, nullptr, 0));
}

FutexWaitMethod probeFutexWaitMethod() {
    // An empty vector is refused with EINVAL by every kernel that knows the call.
    const long result = syscall(SYS_futex_waitv, nullptr, 0, 0, nullptr, CLOCK_MONOTONIC);
    return result < 0 && errno == EINVAL ? FutexWaitMethod::Vector : FutexWaitMethod::Sliced;
}

} // namespace

FutexWaitMethod preferredFutexWaitMethod() {
    static const FutexWaitMethod method = probeFutexWaitMethod();
    return method;
}

bool futexWaitAny(std::span<const FutexWaiter> waiters, const WaitDeadline& deadline,
                  FutexWaitMethod method) {
    if (waiters.empty())
        return true;
    return method == FutexWaitMethod::Vector ? waitVector(waiters, deadline) : waitSliced(waiters, deadline);
}

void futexWakeAll(std::uint32_t* word) {
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

} // namespace platform
