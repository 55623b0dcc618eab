#include "platform/process/ProcessEnd.h"

#include "platform/fs/UniqueFd.h"
#include "platform/process/ProcessList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::process {
namespace {

bool hasEnded(pid_t pid, unsigned long long startTime) {
    const auto life = lifeOf(pid);
    return !life || life->state == 'Z' || life->startTime != startTime;
}

// The start time tells the process from a newcomer that gets its id later.
bool watchForEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto life = lifeOf(pid);
    if (!life)
        return true;
    for (;;) {
        if (hasEnded(pid, life->startTime))
            return true;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kProcessLookPause));
    }
}

} // namespace

int waitForChild(pid_t pid) {
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (errno != EINTR)
            return -1;
    }
}

UniqueFd openProcess(pid_t pid) {
    // Called directly: the C library's declaration lacks C linkage in C++.
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u)));
}

bool waitForProcessEnd(const UniqueFd& process, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ended{process.get(), POLLIN, 0};
        const int ready =
            ::poll(&ended, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout) {
    if (pid <= 0)
        return true;
    const UniqueFd process = openProcess(pid);
    if (!process)
        return errno == ESRCH || watchForEnd(pid, timeout);
    return waitForProcessEnd(process, timeout);
}

} // namespace platform::process
