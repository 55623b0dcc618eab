#include "platform/sync/ObjectSecurity.h"

#include "platform/errors/Win32Errors.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<ObjectSecurity> readObjectSecurity(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        setLastErrorFromErrno();
        return std::nullopt;
    }
    return ObjectSecurity{info.st_uid, static_cast<mode_t>(info.st_mode & 07777)};
}

bool applyObjectSecurity(int fd, const ObjectSecurity& security) {
    // The file is the user's already (it is refused when opened otherwise),
    // so only the mode can change.
    if (security.owner != getuid() || (security.mode & ~kPrivateObjectMode) != 0) {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (fchmod(fd, security.mode) != 0) {
        setLastErrorFromErrno();
        return false;
    }
    return true;
}

} // namespace platform
