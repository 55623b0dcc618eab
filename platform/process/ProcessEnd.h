#pragma once
// Waiting for a process to end.

#include <chrono>
#include <sys/types.h>

namespace platform::process {

// Waits without limit for a child of the caller and reaps it. Its exit code,
// or -1 when a signal ended it or it was no child.
[[nodiscard]] int waitForChild(pid_t pid);

// Waits up to the time-out for any process, a child or not, to end. True
// when it ended within it or was gone already; a zombie has ended.
[[nodiscard]] bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout);

} // namespace platform::process
