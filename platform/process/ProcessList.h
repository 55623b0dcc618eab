#pragma once
// The running processes as /proc shows them.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::process {

struct ProcessInfo {
    pid_t pid = 0;
    // The executable's file name, or the kernel's short name of the process
    // when the executable cannot be read (kernel threads, zombies, other users).
    std::string name;
};

// Ids of the running processes in ascending order; nothing when /proc cannot be read.
[[nodiscard]] std::optional<std::vector<pid_t>> listProcessIds();
// Every running process with its name, as at one moment.
[[nodiscard]] std::optional<std::vector<ProcessInfo>> snapshotProcesses();

// Full path of the process's executable. ERROR_ACCESS_DENIED for a process
// the caller may not inspect, ERROR_FILE_NOT_FOUND for one without an
// executable (a kernel thread, a zombie) or that is gone.
[[nodiscard]] DWORD executableOf(pid_t pid, std::string& path);

// Real and effective user of the process; nothing when it is gone.
struct ProcessOwner {
    uid_t real = 0;
    uid_t effective = 0;
};
[[nodiscard]] std::optional<ProcessOwner> ownerOf(pid_t pid);

// The state of the process ('Z' once it ended and is not yet reaped) and when
// it started, in clock ticks after boot: with its id, the start time names
// one process for good. Nothing when it is gone.
struct ProcessLife {
    char state = 0;
    unsigned long long startTime = 0;
};
[[nodiscard]] std::optional<ProcessLife> lifeOf(pid_t pid);

} // namespace platform::process
