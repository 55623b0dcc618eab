/*
 * Waits for processes to end, whether or not they are children of this one. A process is known by
 * its pid together with its start time, so a reused pid is not mistaken for it. ProcessWatch waits
 * on a pidfd where it gets one and otherwise looks again at intervals until the deadline.
 */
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

// True also when the pid now belongs to a process with another start time, or to a zombie, for
// which identityOf returns nothing.
bool hasEnded(const ProcessIdentity& process) {
    return identityOf(process.pid) != process;
}

bool watchForEnd(const ProcessIdentity& process, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (hasEnded(process))
            return true;
        // Checked after the look, so a timeout of zero still looks once, and the last sleep is
        // followed by a final look.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kProcessLookPause));
    }
}

} // namespace

// Gives the exit code, or -1 when a signal ended the child or waitpid failed.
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

std::optional<ProcessIdentity> identityOf(pid_t pid) {
    const auto life = lifeOf(pid);
    if (!life || life->state == 'Z')
        return std::nullopt;
    return ProcessIdentity{pid, life->startTime};
}

ProcessWatch::ProcessWatch(const ProcessIdentity& process)
    : m_identity(process), m_process(openProcess(process.pid)) {
    // ESRCH means the process is already gone, which the look below finds; other errors are kept
    // as the reason for falling back to looking at intervals.
    if (!m_process && errno != ESRCH)
        m_pidfdErrno = errno;
    // Looked at once the pidfd is had, so the pidfd is of this process, not of a newcomer.
    m_endedBeforeTheWatch = hasEnded(process);
}

bool ProcessWatch::endedWithin(std::chrono::milliseconds timeout) const {
    if (m_endedBeforeTheWatch)
        return true;
    if (m_process)
        return waitForProcessEnd(m_process, timeout);
    return watchForEnd(m_identity, timeout);
}

bool waitForProcessEnd(const UniqueFd& process, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Worked out again on each pass, so that interrupting signals do not lengthen the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A pidfd becomes readable when its process ends.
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
    const std::optional<ProcessIdentity> process = identityOf(pid);
    return !process || ProcessWatch(*process).endedWithin(timeout);
}

} // namespace platform::process
