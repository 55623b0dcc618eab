/*
 * Starts a program for a test and makes sure it is killed and reaped. An id of 0 means there is no
 * child, after a failed start, a move or a reap, and every method tests for it before using the
 * id.
 */
#include "tests/platform/process/SpawnedChild.h"

#include "platform/process/ProcessSpawn.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <utility>

namespace testing_support {

SpawnedChild::SpawnedChild(const std::string& path, const std::vector<std::string>& arguments) {
    if (platform::process::spawnProgram(path, arguments, m_pid) != 0)
        m_pid = 0;
}

SpawnedChild SpawnedChild::zombie() {
    SpawnedChild child("/bin/true", {"true"});
    // A child that is not a zombie in time is reaped, so the caller sees an id of 0.
    if (!waitUntilZombie(child.pid()))
        child.reap();
    return child;
}

// Leaves 0 behind, so that only one object kills and reaps the child.
SpawnedChild::SpawnedChild(SpawnedChild&& other) noexcept : m_pid(std::exchange(other.m_pid, 0)) {}

SpawnedChild::~SpawnedChild() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        reap();
    }
}

bool SpawnedChild::isRunning() const {
    siginfo_t info{};
    // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child runs. WNOWAIT keeps an
    // ended child waitable for reap.
    return m_pid > 0 && ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

int SpawnedChild::reap() {
    int status = 0;
    const pid_t reaped = m_pid > 0 ? ::waitpid(m_pid, &status, 0) : -1;
    // The id is forgotten because the system may reuse it after the wait.
    m_pid = 0;
    return reaped > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool waitUntilZombie(pid_t pid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace testing_support
