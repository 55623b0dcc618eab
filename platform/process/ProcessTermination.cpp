#include "platform/process/ProcessTermination.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessList.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::process {
namespace {

// Called directly: the C library's declaration lacks C linkage in C++.
int sendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u));
}

TerminateStatus statusOfErrno(int err) {
    if (err == ESRCH || err == EINVAL)
        return TerminateStatus::noSuchProcess;
    setLastError(errorFromErrno(err));
    return TerminateStatus::failed;
}

bool isOwnUser(const ProcessOwner& owner) {
    return owner.real == ::getuid() && owner.effective == ::getuid();
}

std::string resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool runsExecutable(pid_t pid, const std::string& expected) {
    std::string actual;
    if (expected.empty() || executableOf(pid, actual) != ERROR_SUCCESS)
        return false;
    if (isFullPath(expected))
        return actual == resolvedPath(expected);
    return fileName(actual) == expected;
}

} // namespace

TerminateStatus terminateProcess(pid_t pid, const std::string& expectedExecutable, int signal) {
    if (pid <= 0)
        return TerminateStatus::noSuchProcess;
    const UniqueFd process = openProcess(pid);
    if (!process && (errno == ESRCH || errno == EINVAL))
        return TerminateStatus::noSuchProcess;
    // Without a pidfd (an older kernel, a seccomp profile), the start time
    // tells the process checked from a newcomer that gets its id later.
    const auto life = process ? std::nullopt : lifeOf(pid);
    if (!process && !life)
        return TerminateStatus::noSuchProcess;
    // Checked after taking the pidfd or the start time: if the id was recycled
    // meanwhile, the checks may see the newcomer but the signal never goes to it.
    const auto owner = ownerOf(pid);
    if (!owner)
        return TerminateStatus::noSuchProcess;
    if (!isOwnUser(*owner))
        return TerminateStatus::otherOwner;
    if (!runsExecutable(pid, expectedExecutable))
        return TerminateStatus::otherExecutable;
    if (process) {
        if (sendSignal(process.get(), signal) != 0)
            return statusOfErrno(errno);
        return TerminateStatus::terminated;
    }
    // Only the moment between this look and the signal is left open.
    const auto lifeNow = lifeOf(pid);
    if (!lifeNow || lifeNow->startTime != life->startTime)
        return TerminateStatus::noSuchProcess;
    if (::kill(pid, signal) != 0)
        return statusOfErrno(errno);
    return TerminateStatus::terminated;
}

} // namespace platform::process
