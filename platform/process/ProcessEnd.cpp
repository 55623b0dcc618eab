#include "platform/process/ProcessEnd.h"

#include "platform/fs/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::process {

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
        return errno == ESRCH;
    return waitForProcessEnd(process, timeout);
}

} // namespace platform::process
