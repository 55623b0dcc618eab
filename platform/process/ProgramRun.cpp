#include "platform/process/ProgramRun.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/StartSignals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::process {
namespace {

using Clock = std::chrono::steady_clock;

// Owns the spawn attributes and file actions of one start.
class SpawnSetup {
public:
    SpawnSetup() {
        m_ready = ::posix_spawnattr_init(&m_attributes) == 0;
        m_ready = ::posix_spawn_file_actions_init(&m_actions) == 0 && m_ready;
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&m_actions);
        ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // A group of its own lets a time-out stop whatever the program started.
    [[nodiscard]] int prepare(int inputFd) {
        if (!m_ready)
            return ENOMEM;
        int result = ::posix_spawnattr_setpgroup(&m_attributes, 0);
        if (result == 0)
            result = setStartSignals(m_attributes, POSIX_SPAWN_SETPGROUP);
        if (result == 0)
            result = ::posix_spawn_file_actions_adddup2(&m_actions, inputFd, STDIN_FILENO);
        if (result == 0)
            result = ::posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (result == 0)
            result = ::posix_spawn_file_actions_adddup2(&m_actions, STDOUT_FILENO, STDERR_FILENO);
        if (result == 0)
            result = ::posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        return result;
    }
    [[nodiscard]] const posix_spawnattr_t* attributes() const { return &m_attributes; }
    [[nodiscard]] const posix_spawn_file_actions_t* actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes{};
    posix_spawn_file_actions_t m_actions{};
    bool m_ready = false;
};

std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A socket rather than a pipe: a program that ends without reading its
// input must not raise SIGPIPE in the caller.
bool sendSome(int fd, std::string_view& input) {
    const ssize_t n = ::send(fd, input.data(), input.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0)
        input.remove_prefix(static_cast<std::size_t>(n));
    return n >= 0 || errno == EAGAIN || errno == EINTR;
}

// Whether the child has ended, left unreaped; one that cannot be looked at
// counts as ended, as no wait would ever see it end.
bool childHasEnded(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    return info.si_pid == pid;
}

// Feeds the input and waits for the program to end, until the deadline. A
// wait that cannot be kept is treated as the deadline passing. Without a
// pidfd (an older kernel, a seccomp profile), the child is looked at in short
// pauses instead.
bool waitForEnd(pid_t pid, UniqueFd input, std::string_view pending, Clock::time_point deadline) {
    const UniqueFd ended = openProcess(pid);
    const int lookPause = static_cast<int>(kProcessLookPause.count());
    for (;;) {
        if (!ended && childHasEnded(pid))
            return true;
        if (input && pending.empty())
            input.reset(); // end of input
        // A negative descriptor is left out of the poll.
        pollfd watched[2] = {{ended.get(), POLLIN, 0}, {input.get(), POLLOUT, 0}};
        const int left = millisecondsLeft(deadline);
        const int count = ::poll(watched, input ? 2 : 1, ended ? left : std::min(left, lookPause));
        if (count < 0 && errno != EINTR)
            return false;
        if (watched[0].revents != 0)
            return true;
        if (input && watched[1].revents != 0 && !sendSome(input.get(), pending))
            input.reset(); // the program closed its input
        if (count == 0 && millisecondsLeft(deadline) == 0)
            return false;
    }
}

void recordEnd(int status, ProgramOutcome& outcome) {
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
}

} // namespace

ProgramOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                          std::string_view input, std::chrono::milliseconds timeLimit) {
    ProgramOutcome outcome;
    if (!isFullPath(path) || arguments.empty()) {
        outcome.startError = ERROR_INVALID_PARAMETER;
        return outcome;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        outcome.startError = errorFromErrno(errno);
        return outcome;
    }
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    ::shutdown(ours.get(), SHUT_RD);

    SpawnSetup setup;
    pid_t pid = 0;
    std::vector<char*> argv = argumentVector(arguments);
    int result = setup.prepare(theirs.get());
    if (result == 0)
        result = ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
    theirs.reset();
    if (result != 0) {
        outcome.startError = errorFromErrno(result);
        return outcome;
    }

    const auto deadline = Clock::now() + timeLimit;
    if (!waitForEnd(pid, std::move(ours), input, deadline)) {
        ::kill(-pid, SIGKILL);
        outcome.timedOut = true;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!outcome.timedOut)
        recordEnd(status, outcome);
    return outcome;
}

} // namespace platform::process
