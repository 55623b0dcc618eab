#pragma once
// Waiting for a process to end.

#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace platform::process {

// Waits without limit for a child of the caller and reaps it. Its exit code,
// or -1 when a signal ended it or it was no child.
[[nodiscard]] int waitForChild(pid_t pid);

// A pidfd of any process, a child or not: it becomes readable when the
// process ends, and never names a newcomer that gets the id later. Empty,
// with errno set, when there is no such process (ESRCH) or it cannot be had.
[[nodiscard]] UniqueFd openProcess(pid_t pid);

// Where no pidfd can be had (an older kernel, a seccomp profile), how long a
// wait pauses between two looks at the process.
inline constexpr std::chrono::milliseconds kProcessLookPause{10};

// A process for good: its id, and when it started, in clock ticks after boot,
// which tells it from a newcomer that gets the id later.
struct ProcessIdentity {
    pid_t pid = 0;
    unsigned long long startTime = 0;

    bool operator==(const ProcessIdentity&) const = default;
};

// The process that has the id now, unless it is gone or has ended (a zombie).
[[nodiscard]] std::optional<ProcessIdentity> identityOf(pid_t pid);

// A process followed until it ends: by a pidfd where one can be had, else by
// its start time.
class ProcessWatch {
public:
    explicit ProcessWatch(const ProcessIdentity& process);

    [[nodiscard]] const ProcessIdentity& identity() const { return m_identity; }
    // Why no pidfd could be had (an errno), or 0.
    [[nodiscard]] int pidfdErrno() const { return m_pidfdErrno; }
    // Waits up to the time-out for the process to end; true once it has ended.
    [[nodiscard]] bool endedWithin(std::chrono::milliseconds timeout) const;

private:
    ProcessIdentity m_identity;
    UniqueFd m_process;
    int m_pidfdErrno = 0;
    // The id named another process, or none, by the time the pidfd was had.
    bool m_endedBeforeTheWatch = false;
};

// Waits up to the time-out for the process of the pidfd to end. True when it
// ended within it or had ended already; a zombie has ended.
[[nodiscard]] bool waitForProcessEnd(const UniqueFd& process, std::chrono::milliseconds timeout);
// The same for the process that has the id now: true as well when there is no such process.
[[nodiscard]] bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout);

} // namespace platform::process
