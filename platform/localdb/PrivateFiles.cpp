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

} // namespace

DbStatus createPrivateFile(const std::string& path) {
    const UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!fd)
        return systemFailure(errno, "creating", path);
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
