#include "platform/sync/HeldMapping.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/sync/SyncFolder.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <utility>

namespace platform {
namespace {

// Sets the new size and reserves it at once, so that a full file system is
// reported here rather than as a fault on first write. (The file is never cut
// to nothing first: ext4 then flushes it to disk on close.)
bool resize(int fd, std::size_t size) {
    if (size == 0) {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        setLastErrorFromErrno();
        return false;
    }
    if (const int err = posix_fallocate(fd, 0, static_cast<off_t>(size)); err != 0) {
        setLastError(errorFromErrno(err));
        return false;
    }
    return true;
}

std::optional<std::size_t> fileSize(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        setLastErrorFromErrno();
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.st_size);
}

// A new object gets the asked size; an existing one keeps its own.
std::optional<std::size_t> sizeToMap(int fd, bool created, std::size_t askedSize) {
    if (!created)
        return fileSize(fd);
    if (!resize(fd, askedSize))
        return std::nullopt;
    return askedSize;
}

// Names the file a wait that ran out waited for.
void noteTimedOut(std::string* timedOutFile, const std::string& folder, std::string_view kind,
                  std::string_view name) {
    if (timedOutFile && lastError() == ERROR_TIMEOUT)
        *timedOutFile = joinPath(folder, syncObjectFileName(kind, name));
}

} // namespace

std::optional<HeldMapping> HeldMapping::open(const HeldFileKinds& kinds, std::string_view name,
                                             std::size_t size, Initialiser initialise,
                                             std::string* timedOutFile, const WaitLimit& limit) {
    const auto folder = syncObjectFolder();
    if (!folder)
        return std::nullopt;
    const WaitClock::time_point deadline = limit.deadline().value_or(WaitClock::time_point::max());
    // Openers take turns, so two of them can never both find themselves first.
    const UniqueFd guard = openSyncObjectFile(*folder, kinds.guard, name);
    if (!guard)
        return std::nullopt;
    if (!lockFileBefore(guard.get(), LOCK_EX, deadline)) {
        noteTimedOut(timedOutFile, *folder, kinds.guard, name);
        return std::nullopt;
    }
    mode_t narrowedFrom = 0;
    UniqueFd fd = openSyncObjectFile(*folder, kinds.object, name, &narrowedFrom);
    if (!fd)
        return std::nullopt;

    const FileLockTry sole = tryLockFile(fd.get(), LOCK_EX);
    if (sole == FileLockTry::Failed)
        return std::nullopt;
    const bool created = sole == FileLockTry::Taken;
    const std::optional<std::size_t> mappedSize = sizeToMap(fd.get(), created, size);
    if (!mappedSize)
        return std::nullopt;
    // Only openers under the guard ever take the file exclusively, so the
    // change from exclusive to shared cannot let anyone slip in between.
    if (!lockFileBefore(fd.get(), LOCK_SH, deadline)) {
        noteTimedOut(timedOutFile, *folder, kinds.object, name);
        return std::nullopt;
    }

    void* view = mmap(nullptr, *mappedSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (view == MAP_FAILED) {
        setLastErrorFromErrno();
        return std::nullopt;
    }
    HeldMapping mapping(std::move(fd), static_cast<BYTE*>(view), *mappedSize, created, narrowedFrom);
    if (created) {
        // Whatever an earlier life of the object left in the file is gone.
        std::memset(view, 0, *mappedSize);
        if (initialise)
            initialise(mapping.bytes());
    }
    return mapping;
}

bool HeldMapping::isHeld(const HeldFileKinds& kinds, std::string_view name) {
    const auto folder = syncObjectFolder();
    if (!folder)
        return false;
    // Under the guard, so that an opener never finds our look-up taking the
    // object for the moment and concludes that it is not the first.
    const UniqueFd guard = openExistingSyncObjectFile(*folder, kinds.guard, name);
    if (!guard || !lockFileBefore(guard.get(), LOCK_EX, WaitClock::now() + kObjectGuardWait))
        return false;
    const UniqueFd fd = openExistingSyncObjectFile(*folder, kinds.object, name);
    if (!fd)
        return false;
    // Taken only when nobody holds it; closing the file lets go again.
    return tryLockFile(fd.get(), LOCK_EX) == FileLockTry::Busy;
}

HeldMapping::HeldMapping(UniqueFd fd, BYTE* view, std::size_t size, bool created, mode_t narrowedFrom)
    : m_fd(std::move(fd)), m_view(view), m_size(size), m_created(created), m_narrowedFrom(narrowedFrom) {}

HeldMapping::~HeldMapping() {
    unmap();
}

HeldMapping::HeldMapping(HeldMapping&& other) noexcept
    : m_fd(std::move(other.m_fd)), m_view(std::exchange(other.m_view, nullptr)),
      m_size(std::exchange(other.m_size, 0)), m_created(other.m_created),
      m_narrowedFrom(other.m_narrowedFrom) {}

HeldMapping& HeldMapping::operator=(HeldMapping&& other) noexcept {
    if (this != &other) {
        unmap();
        m_fd = std::move(other.m_fd);
        m_view = std::exchange(other.m_view, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_created = other.m_created;
        m_narrowedFrom = other.m_narrowedFrom;
    }
    return *this;
}

void HeldMapping::unmap() {
    if (m_view != nullptr)
        munmap(m_view, m_size);
    m_view = nullptr;
}

} // namespace platform
