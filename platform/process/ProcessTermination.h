#pragma once
// Ending another process, only when it is the program the caller means:
// one of the caller's own user, running the expected executable.

#include <string>
#include <sys/types.h>

namespace platform::process {

enum class TerminateStatus {
    terminated,      // the signal was delivered
    noSuchProcess,   // no process has that id (any more)
    otherOwner,      // it runs as another user
    otherExecutable, // it runs another program, or its program cannot be read
    failed,          // the system refused; the last error says why
};

// expectedExecutable is a full path (links resolved before comparing) or a
// file name. The process is held by a pidfd while it is checked, so a
// recycled id never receives the signal; where no pidfd can be had, its start
// time is compared before and after the checks, and the signal goes by id.
[[nodiscard]] TerminateStatus terminateProcess(pid_t pid, const std::string& expectedExecutable, int signal);

} // namespace platform::process
