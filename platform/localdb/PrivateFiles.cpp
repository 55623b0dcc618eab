/*
 * Creates, secures, flushes and removes files by path, reporting a failed step with its error
 * number, the step's words and the path as the caller gave it. Opening goes through openResolved,
 * which follows links first and then opens the result with O_NOFOLLOW. Owner and mode are checked
 * on the open descriptor, so the check concerns the very file that was opened. No state is kept
 * between calls.
 */
#include "platform/localdb/PrivateFiles.h"

#include "platform/fs/LinkRule.h"
#include "platform/fs/OwnerText.h"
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
        return pathRefusal(EACCES, step, path, foreignOwnerText("file", info));
    // The mask 07777 also takes in the setuid, setgid and sticky bits. With umask 0200 a new file
    // comes out as 0400 and is raised to 0600 here; a file already at 0600 needs no call.
    if ((info.st_mode & 07777) != kFileMode && fchmod(fd.get(), kFileMode) != 0)
        return systemFailure(errno, step, path);
    return {};
}

// The path opened where it leads, as no link.
DbStatus openResolved(const std::string& path, int flags, std::string_view step, UniqueFd& fd) {
    std::string real;
    if (DbStatus resolved = resolvePath(path, step, real); !resolved.ok())
        return resolved;
    // Should a link take the resolved name in the meantime, the open fails with ELOOP instead of
    // following it. The mode counts only with O_CREAT.
    fd.reset(open(real.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    return fd ? DbStatus{} : systemFailure(errno, step, path);
}

} // namespace

DbStatus resolvePath(const std::string& path, std::string_view step, std::string& real) {
    ResolvedPath resolved = resolveByLinkRule(path);
    if (!resolved.ok())
        return pathRefusal(resolved.error, step, path, resolved.refusal);
    real = std::move(resolved.path);
    return {};
}

DbStatus createPrivateFile(const std::string& path) {
    UniqueFd fd;
    if (DbStatus opened = openResolved(path, O_WRONLY | O_CREAT | O_EXCL, "creating", fd); !opened.ok())
        return opened;
    return keepPrivate(fd, "creating", path);
}

DbStatus sealPrivateFile(const std::string& path) {
    UniqueFd fd;
    if (DbStatus opened = openResolved(path, O_RDONLY, "flushing", fd); !opened.ok())
        return opened;
    // The mode is set before the fsync so that the flush covers it too.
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
    std::string real;
    // A link that leads to a folder passes, since lstat looks at the resolved path.
    if (DbStatus resolved = resolvePath(path, "creating the folder", real); !resolved.ok())
        return resolved;
    struct stat info {};
    if (lstat(real.c_str(), &info) != 0)
        return systemFailure(errno, "creating the folder", path);
    // lstat succeeded and left no errno to report, so EEXIST is named here.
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
    UniqueFd fd;
    // Read-only, because a folder cannot be opened for writing.
    if (DbStatus opened = openResolved(path, O_RDONLY, "flushing", fd); !opened.ok())
        return opened;
    if (fsync(fd.get()) != 0)
        return systemFailure(errno, "flushing", path);
    return {};
}

} // namespace platform::localdb
