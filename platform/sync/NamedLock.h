#pragma once
// A named lock shared by every process and thread of the user: at most one
// holder at a time. It is a robust process-shared mutex in the lock's own
// mapped file, so an uncontended take costs no system call, and the kernel
// frees it when a holder dies, so a crashed holder blocks nobody. It is not
// recursive: a thread that holds it waits for itself like anyone else.

#include "platform/WinTypes.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/HeldMapping.h"
#include "platform/sync/WaitTimeout.h"

#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace platform {

class NamedLock {
public:
    // Nothing, with the last error set, when the lock's file cannot be had;
    // where a wait for it ran out, timedOutFile gets the file waited for.
    [[nodiscard]] static std::unique_ptr<NamedLock> open(std::string_view name,
                                                         std::string* timedOutFile = nullptr,
                                                         const WaitLimit& limit = kObjectGuardWaitMs);
    // Where the lock's file is or would be, to name it when it cannot be had.
    [[nodiscard]] static std::string filePath(std::string_view name);

    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // As HeldMapping's: the lock file's mode before it was narrowed, or 0.
    [[nodiscard]] mode_t narrowedFrom() const { return m_mapping.narrowedFrom(); }
    // The owner and mode of the lock's file.
    [[nodiscard]] std::optional<ObjectSecurity> security() const { return m_mapping.security(); }
    [[nodiscard]] bool setSecurity(const ObjectSecurity& security) const {
        return m_mapping.setSecurity(security);
    }

private:
    friend class NamedLockHold;
    explicit NamedLock(HeldMapping mapping);

    // WAIT_OBJECT_0 when taken, or WAIT_TIMEOUT or WAIT_FAILED with the last error set.
    [[nodiscard]] DWORD acquire(const WaitLimit& limit);
    void release();

    HeldMapping m_mapping;
    pthread_mutex_t* m_mutex;
};

// One hold of a named lock, released when the hold ends. A hold belongs to
// whoever made it, so one thread's release can never end another's hold.
class NamedLockHold {
public:
    NamedLockHold(NamedLock& lock, const WaitLimit& limit);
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
