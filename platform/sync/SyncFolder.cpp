/*
 * Makes and checks the private folder, turns a kind and a name into a file name in it, and opens
 * that file once it has proved to be a regular file of the user's. The lock functions work on an
 * open descriptor and come in two independent sorts: flock, tried once or until a deadline, and
 * fcntl's open file lock over the whole file. Calls share no state beyond the file system and the
 * last error.
 */
#include "platform/sync/SyncFolder.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/sync/ObjectSecurity.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr unsigned kFolderMode = 0700;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// A lock held elsewhere is looked at again after these pauses, doubling from the first.
constexpr WaitClock::duration kFirstLockPause = std::chrono::milliseconds(1);
constexpr WaitClock::duration kLongestLockPause = std::chrono::milliseconds(16);

bool needsEscape(unsigned char byte) {
    return byte == '%' || byte == '/' || byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string syncObjectFolderPath() {
    return privateRuntimeFolderPath();
}

std::optional<std::string> syncObjectFolder(std::string* whyNot) {
    std::string path = syncObjectFolderPath();
    // A folder that is already there is as good as a new one here; whatever stands at the path,
    // new or old, still has to pass whyNotPrivateFolder.
    if (mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        // Kept at once, since the calls that follow may change errno before the message is built.
        const int err = errno;
        setLastErrorFromErrno();
        if (whyNot)
            *whyNot = "the folder cannot be made: " + errnoLine(err);
        return std::nullopt;
    }
    if (std::optional<std::string> refused = whyNotPrivateFolder(path)) {
        setLastError(ERROR_ACCESS_DENIED);
        if (whyNot)
            *whyNot = std::move(*refused);
        return std::nullopt;
    }
    return path;
}

// Only the name is escaped, so the kind must be fit for a file name as it stands. Kind "a" with
// name "x/y%" gives "a.x%2Fy%25".
std::string syncObjectFileName(std::string_view kind, std::string_view name) {
    std::string file(kind);
    file += '.';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needsEscape(byte)) {
            file += c;
            continue;
        }
        file += '%';
        file += kHexDigits[byte >> 4];
        file += kHexDigits[byte & 0x0F];
    }
    return file;
}

namespace {

UniqueFd openObjectFile(const std::string& folder, std::string_view kind, std::string_view name,
                        int createFlag, mode_t* narrowedFrom) {
    const std::string path = joinPath(folder, syncObjectFileName(kind, name));
    UniqueFd fd(::open(path.c_str(), O_RDWR | createFlag | O_NOFOLLOW | O_CLOEXEC, kPrivateObjectMode));
    if (!fd) {
        // A link where an object's file should be is somebody else's doing.
        setLastError(errno == ELOOP ? ERROR_ACCESS_DENIED : errorFromErrno(errno));
        return fd;
    }
    // Asked of the descriptor, not the path, so the checks and the fchmod below concern the very
    // file that was opened, even if the path is replaced meanwhile.
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        setLastErrorFromErrno();
        return UniqueFd();
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        setLastError(ERROR_ACCESS_DENIED);
        return UniqueFd();
    }
    // The file is the user's own, so whatever it holds is kept; only what it
    // grants beyond its owner goes.
    if (const mode_t mode = info.st_mode & 07777; (mode & ~kPrivateObjectMode) != 0) {
        if (fchmod(fd.get(), kPrivateObjectMode) != 0) {
            setLastErrorFromErrno();
            return UniqueFd();
        }
        // Written only when the file was narrowed, so the caller sets it beforehand to tell the
        // cases apart. A file of mode 0644 has 0044 beyond the limit and reports 0644; one of 0400
        // stays as it is.
        if (narrowedFrom)
            *narrowedFrom = mode;
    }
    return fd;
}

} // namespace

UniqueFd openSyncObjectFile(const std::string& folder, std::string_view kind, std::string_view name,
                            mode_t* narrowedFrom) {
    return openObjectFile(folder, kind, name, O_CREAT, narrowedFrom);
}

UniqueFd openExistingSyncObjectFile(const std::string& folder, std::string_view kind, std::string_view name) {
    return openObjectFile(folder, kind, name, 0, nullptr);
}

bool lockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) {
            setLastErrorFromErrno();
            return false;
        }
    }
    return true;
}

// Busy is told from errno after lockFile has recorded the error, so setLastErrorFromErrno must
// leave errno alone. A Busy answer has therefore set the last error too.
FileLockTry tryLockFile(int fd, int operation) {
    if (lockFile(fd, operation | LOCK_NB))
        return FileLockTry::Taken;
    return errno == EWOULDBLOCK ? FileLockTry::Busy : FileLockTry::Failed;
}

bool lockFileBefore(int fd, int operation, WaitClock::time_point deadline) {
    // The pauses run 1, 2, 4, 8, 16, 16 ms and so on. The lock is tried before the clock is read,
    // so a deadline already past still gets one try.
    for (WaitClock::duration pause = kFirstLockPause;; pause = std::min(pause * 2, kLongestLockPause)) {
        switch (tryLockFile(fd, operation)) {
        case FileLockTry::Taken:
            return true;
        case FileLockTry::Failed:
            return false;
        case FileLockTry::Busy:
            break;
        }
        const WaitClock::duration left = deadline - WaitClock::now();
        if (left <= WaitClock::duration::zero()) {
            setLastError(ERROR_TIMEOUT);
            return false;
        }
        // The last pause is cut to the time left, which gives one more try at about the deadline.
        std::this_thread::sleep_for(std::min(pause, left));
    }
}

namespace {

struct flock wholeFileWriteLock() {
    // The zeroed start and length mean from the first byte to the end, however far the file grows,
    // and open file locks require l_pid to be zero.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

FileLockTry tryLockWholeFile(int fd) {
    struct flock lock = wholeFileWriteLock();
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return FileLockTry::Taken;
    if (errno == EAGAIN || errno == EACCES)
        return FileLockTry::Busy;
    setLastErrorFromErrno();
    return FileLockTry::Failed;
}

std::optional<bool> wholeFileLockedElsewhere(int fd) {
    // Asking about a write lock makes read locks count as conflicts too. The kernel overwrites the
    // struct with a conflicting lock or sets its type to F_UNLCK; a lock held through this same
    // open file is no conflict.
    struct flock lock = wholeFileWriteLock();
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) {
        setLastErrorFromErrno();
        return std::nullopt;
    }
    return lock.l_type != F_UNLCK;
}

} // namespace platform
