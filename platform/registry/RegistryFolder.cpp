#include "platform/registry/RegistryFolder.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/RealFolder.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr const char* kSuiteFolderName = "Corvantis";

// The descriptor must be the user's own; group and other lose every right.
LONG keepPrivate(const UniqueFd& fd, mode_t mode) {
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return static_cast<LONG>(errorFromErrno(errno));
    if (info.st_uid != getuid())
        return ERROR_ACCESS_DENIED;
    if ((info.st_mode & 07777) != mode && fchmod(fd.get(), mode) != 0)
        return static_cast<LONG>(errorFromErrno(errno));
    return ERROR_SUCCESS;
}

} // namespace

LONG registryFolder(std::string& folder) {
    const std::string base = configFolder();
    if (!makeFolders(base, kFolderMode))
        return ERROR_PATH_NOT_FOUND;
    // The base by its real path, as the engine refuses a link anywhere on
    // the way; the suite's folder itself stays refused as a link below.
    const auto real = withRealFolder(joinPath(base, kSuiteFolderName));
    if (!real)
        return static_cast<LONG>(errorFromErrno(errno));
    folder = *real;
    if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return static_cast<LONG>(errorFromErrno(errno));
    const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return static_cast<LONG>(errorFromErrno(errno));
    return keepPrivate(fd, kFolderMode);
}

LONG makePrivateFile(const std::string& path) {
    const UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!fd)
        return static_cast<LONG>(errorFromErrno(errno));
    return keepPrivate(fd, kFileMode);
}

} // namespace platform::registry
