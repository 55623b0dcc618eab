/*
 * Translates between file modes and attribute bits, and changes or removes files under the same
 * read-only rule. Both changing functions first look at the path itself with lstat, decide from
 * its type and mode, and return failures as Win32 numbers.
 */
#include "platform/fs/FileAttributes.h"

#include "platform/errors/Win32Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

DWORD missingOrErrno(int err) {
    return err == ENOENT ? DWORD{ERROR_FILE_NOT_FOUND} : errorFromErrno(err);
}

} // namespace

DWORD attributesOf(const FoundFile& file) {
    DWORD attributes = 0;
    if (file.readOnly && !file.isLink)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (file.isFolder)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (file.isLink)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD setFileAttributes(const std::string& path, DWORD attributes) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return missingOrErrno(errno);
    if (S_ISLNK(info.st_mode))
        return ERROR_SUCCESS;
    // Setting read-only takes write from everyone, clearing it gives write back to the owner
    // alone: 0664 becomes 0444, then 0644.
    const mode_t mode =
        (attributes & FILE_ATTRIBUTE_READONLY) ? info.st_mode & ~kWriteBits : info.st_mode | S_IWUSR;
    // Without following: a link swapped in meanwhile is left alone, and so is its target.
    if (fchmodat(AT_FDCWD, path.c_str(), mode & 07777, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == EOPNOTSUPP ? DWORD{ERROR_SUCCESS} : missingOrErrno(errno);
    return ERROR_SUCCESS;
}

DWORD deleteFile(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return missingOrErrno(errno);
    // unlink asks for write permission on the folder, not on the file, so a read-only file has to
    // be refused here. A link's own mode is not considered.
    if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0))
        return ERROR_ACCESS_DENIED;
    if (unlink(path.c_str()) != 0)
        return missingOrErrno(errno);
    return ERROR_SUCCESS;
}

} // namespace platform
