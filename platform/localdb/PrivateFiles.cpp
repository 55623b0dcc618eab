#include "platform/localdb/PrivateFiles.h"

#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::localdb {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// 0600 whatever the umask made of it; a file of another user is refused.
DbStatus keepPrivate(const UniqueFd& fd, std::string_view step, const std::string& path) {
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return systemFailure(errno, step, path);
    if (info.st_uid != getuid())
        return systemFailure(EACCES, step, path);
    if ((info.st_mode & 07777) != kFileMode && fchmod(fd.get(), kFileMode) != 0)
        return systemFailure(errno, step, path);
    return {};
}

} // namespace

DbStatus createPrivateFile(const std::string& path) {
    const UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!fd)
        return systemFailure(errno, "creating", path);
    return keepPrivate(fd, "creating", path);
}

DbStatus sealPrivateFile(const std::string& path) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return systemFailure(errno, "flushing", path);
    if (DbStatus kept = keepPrivate(fd, "making private", path); !kept.ok())
        return kept;
    if (fsync(fd.get()) != 0)
        return systemFailure(errno, "flushing", path);
    return {};
}

DbStatus makePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), kFolderMode) == 0)
        return {};
    if (errno != EEXIST)
        return systemFailure(errno, "creating the folder", path);
    // Something else of that name is in the way: a file inside it could never be made.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return systemFailure(errno, "creating the folder", path);
    if (!S_ISDIR(info.st_mode))
        return systemFailure(EEXIST, "creating the folder", path);
    return {};
}

DbStatus removeFileIfPresent(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return systemFailure(errno, "removing", path);
    return {};
}

DbStatus syncToDisk(const std::string& path) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd || fsync(fd.get()) != 0)
        return systemFailure(errno, "flushing", path);
    return {};
}

} // namespace platform::localdb
