#include "platform/sync/NamedLock.h"

#include "platform/sync/SyncFolder.h"

#include <algorithm>
#include <sys/file.h>
#include <thread>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kLockKind = "lock";
// flock cannot wait for a limited time; a timed wait asks again, ever less often.
constexpr auto kFirstRetryPause = std::chrono::microseconds(100);
constexpr auto kLongestRetryPause = std::chrono::milliseconds(5);

} // namespace

std::unique_ptr<NamedLock> NamedLock::open(std::string_view name) {
    const auto folder = syncObjectFolder();
    if (!folder)
        return nullptr;
    UniqueFd fd = openSyncObjectFile(*folder, kLockKind, name);
    if (!fd)
        return nullptr;
    return std::unique_ptr<NamedLock>(new NamedLock(std::move(fd)));
}

DWORD NamedLock::acquire(DWORD timeoutMs) {
    const WaitDeadline deadline = deadlineAfter(timeoutMs);
    if (const DWORD turn = takeTurnInProcess(deadline); turn != WAIT_OBJECT_0)
        return turn;
    const DWORD result = lockAcrossProcesses(deadline);
    if (result != WAIT_OBJECT_0)
        endTurnInProcess();
    return result;
}

void NamedLock::release() {
    // Cannot fail on a descriptor we hold; closing it would drop the lock anyway.
    (void)lockFile(m_fd.get(), LOCK_UN);
    endTurnInProcess();
}

DWORD NamedLock::takeTurnInProcess(const WaitDeadline& deadline) {
    std::unique_lock turn(m_turnMutex);
    const auto free = [this] { return !m_turnTaken; };
    if (!deadline)
        m_turnEnded.wait(turn, free);
    else if (!m_turnEnded.wait_until(turn, *deadline, free))
        return WAIT_TIMEOUT;
    m_turnTaken = true;
    return WAIT_OBJECT_0;
}

void NamedLock::endTurnInProcess() {
    {
        const std::lock_guard turn(m_turnMutex);
        m_turnTaken = false;
    }
    m_turnEnded.notify_one();
}

DWORD NamedLock::lockAcrossProcesses(const WaitDeadline& deadline) {
    if (!deadline)
        return lockFile(m_fd.get(), LOCK_EX) ? WAIT_OBJECT_0 : WAIT_FAILED;
    auto pause = std::chrono::duration_cast<WaitClock::duration>(kFirstRetryPause);
    for (;;) {
        switch (tryLockFile(m_fd.get(), LOCK_EX)) {
        case FileLockTry::Taken:
            return WAIT_OBJECT_0;
        case FileLockTry::Failed:
            return WAIT_FAILED;
        case FileLockTry::Busy:
            break;
        }
        const auto now = WaitClock::now();
        if (now >= *deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::min(pause, *deadline - now));
        pause = std::min<WaitClock::duration>(pause * 2, kLongestRetryPause);
    }
}

NamedLockHold::NamedLockHold(NamedLock& lock, DWORD timeoutMs)
    : m_held(&lock), m_result(lock.acquire(timeoutMs)) {
    if (m_result != WAIT_OBJECT_0)
        m_held = nullptr;
}

NamedLockHold::NamedLockHold(NamedLockHold&& other) noexcept
    : m_held(std::exchange(other.m_held, nullptr)), m_result(other.m_result) {}

NamedLockHold::~NamedLockHold() {
    if (m_held != nullptr)
        m_held->release();
}

} // namespace platform
