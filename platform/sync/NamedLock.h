#pragma once
// A named lock shared by every process and thread of the user: at most one
// holder at a time. Across processes it is an exclusive flock on the lock's
// own file, which the kernel drops when a holder dies, so a crashed holder
// blocks nobody. Each object opens the file for itself, so objects exclude
// each other even inside one process; the threads that share one object
// take turns at the object first.

#include "platform/WinTypes.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/UniqueFd.h"
#include "platform/sync/WaitTimeout.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform {

class NamedLock {
public:
    // Nothing, with the last error set, when the lock's file cannot be had.
    [[nodiscard]] static std::unique_ptr<NamedLock> open(std::string_view name);

    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    friend class NamedLockHold;
    explicit NamedLock(UniqueFd fd) : m_fd(std::move(fd)) {}

    // WAIT_OBJECT_0 when taken, WAIT_TIMEOUT, or WAIT_FAILED with the last error set.
    [[nodiscard]] DWORD acquire(DWORD timeoutMs);
    void release();
    [[nodiscard]] DWORD takeTurnInProcess(const WaitDeadline& deadline);
    void endTurnInProcess();
    [[nodiscard]] DWORD lockAcrossProcesses(const WaitDeadline& deadline);

    UniqueFd m_fd;
    std::mutex m_turnMutex;
    std::condition_variable m_turnEnded;
    bool m_turnTaken = false;
};

// One hold of a named lock, released when the hold ends. A hold belongs to
// whoever made it, so one thread's release can never end another's hold.
class NamedLockHold {
public:
    explicit NamedLockHold(NamedLock& lock, DWORD timeoutMs = INFINITE);
    ~NamedLockHold();
    NamedLockHold(NamedLockHold&& other) noexcept;
    NamedLockHold& operator=(NamedLockHold&&) = delete;
    NamedLockHold(const NamedLockHold&) = delete;
    NamedLockHold& operator=(const NamedLockHold&) = delete;

    [[nodiscard]] bool held() const { return m_held != nullptr; }
    // The wait's result: WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
    [[nodiscard]] DWORD result() const { return m_result; }

private:
    NamedLock* m_held;
    DWORD m_result;
};

} // namespace platform
