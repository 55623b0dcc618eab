#pragma once
// Waiting for a process to end.

#include "platform/fs/UniqueFd.h"

#include <chrono>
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

// Waits up to the time-out for the process of the pidfd to end. True when it
// ended within it or had ended already; a zombie has ended.
[[nodiscard]] bool waitForProcessEnd(const UniqueFd& process, std::chrono::milliseconds timeout);
// The same for a process id: true as well when there is no such process.
// Without a pidfd, the process is looked at in short pauses: gone, a zombie
// or started at another time than at the first look, it has ended.
[[nodiscard]] bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout);

} // namespace platform::process
