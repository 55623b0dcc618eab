#include "platform/sync/NamedLock.h"

#include "platform/fs/PathPolicy.h"
#include "platform/sync/SyncFolder.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <utility>

namespace platform {
namespace {

constexpr HeldFileKinds kLockFiles{"lock", "lock-guard"};

// Runs while the maker still holds the file alone, so nobody takes the
// mutex before it is set up.
void initialiseMutex(std::span<BYTE> bytes) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(reinterpret_cast<pthread_mutex_t*>(bytes.data()), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

// The wait clock is the monotonic clock, so its count is the kernel's.
timespec monotonicTime(WaitClock::time_point when) {
    const auto sinceStart = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceStart);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// A free lock is taken at once; the limit's deadline is set only once a wait begins.
int lockMutex(pthread_mutex_t* mutex, const WaitLimit& limit) {
    if (const int err = pthread_mutex_trylock(mutex); err != EBUSY)
        return err;
    const WaitDeadline deadline = limit.deadline();
    if (!deadline)
        return pthread_mutex_lock(mutex);
    const timespec until = monotonicTime(*deadline);
    return pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &until);
}

} // namespace

std::unique_ptr<NamedLock> NamedLock::open(std::string_view name, std::string* timedOutFile,
                                           const WaitLimit& limit) {
    auto mapping =
        HeldMapping::open(kLockFiles, name, sizeof(pthread_mutex_t), initialiseMutex, timedOutFile, limit);
    if (!mapping)
        return nullptr;
    if (mapping->bytes().size() < sizeof(pthread_mutex_t)) {
        setLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return std::unique_ptr<NamedLock>(new NamedLock(std::move(*mapping)));
}

std::string NamedLock::filePath(std::string_view name) {
    return joinPath(syncObjectFolderPath(), syncObjectFileName(kLockFiles.object, name));
}

NamedLock::NamedLock(HeldMapping mapping)
    : m_mapping(std::move(mapping)), m_mutex(reinterpret_cast<pthread_mutex_t*>(m_mapping.bytes().data())) {}

DWORD NamedLock::acquire(const WaitLimit& limit) {
    switch (const int err = lockMutex(m_mutex, limit)) {
    case 0:
        return WAIT_OBJECT_0;
    case EOWNERDEAD:
        // The holder died; the lock is ours and serves on as before.
        pthread_mutex_consistent(m_mutex);
        return WAIT_OBJECT_0;
    case ETIMEDOUT:
        setLastError(ERROR_TIMEOUT);
        return WAIT_TIMEOUT;
    default:
        setLastError(errorFromErrno(err));
        return WAIT_FAILED;
    }
}

void NamedLock::release() {
    // Cannot fail: the hold was taken by this thread on this mutex.
    pthread_mutex_unlock(m_mutex);
}

NamedLockHold::NamedLockHold(NamedLock& lock, const WaitLimit& limit)
    : m_held(&lock), m_result(lock.acquire(limit)) {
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
