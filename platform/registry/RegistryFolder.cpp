/*
 * Prepares the store's folder and files before the database opens them. Each path is resolved by
 * the link rule, made when missing, opened with O_NOFOLLOW, then checked and tightened through
 * that descriptor. A refusal comes back as a Win32 code and leaves its text in a per-thread slot,
 * so the cause has to be asked for on the same thread.
 */
#include "platform/registry/RegistryFolder.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/fs/LinkRule.h"
#include "platform/fs/OwnerText.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr const char* kSuiteFolderName = "Corvantis";

thread_local std::string t_storeRefusal;

LONG refuse(LONG code, const std::string& path, const std::string& why) {
    setStoreRefusal(formatString("%s: %s", path.c_str(), why.c_str()));
    return code;
}

LONG refuseErrno(int err, const std::string& path, const char* step) {
    return refuse(static_cast<LONG>(errorFromErrno(err)), path,
                  formatString("%s: %s", step, errnoLine(err).c_str()));
}

// The path where it leads; the refusal told and given as a Win32 error.
LONG resolve(const std::string& path, std::string& real) {
    ResolvedPath resolved = resolveByLinkRule(path);
    if (!resolved.ok())
        return refuse(static_cast<LONG>(errorFromErrno(resolved.error)), path, resolved.refusal);
    real = std::move(resolved.path);
    return ERROR_SUCCESS;
}

// The descriptor must be the user's own; group and other lose every right.
LONG keepPrivate(const UniqueFd& fd, mode_t mode, const std::string& path, const char* what) {
    // Owner and mode are read through the descriptor, so they belong to the very object that was
    // opened, even if the name is replaced meanwhile.
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return refuseErrno(errno, path, "it cannot be read");
    if (info.st_uid != getuid())
        return refuse(ERROR_ACCESS_DENIED, path, foreignOwnerText(what, info));
    // The mask takes in the setuid, setgid and sticky bits: a folder at 0755 is set to 0700, one
    // already at 0700 is left alone.
    if ((info.st_mode & 07777) != mode && fchmod(fd.get(), mode) != 0)
        return refuseErrno(errno, path, "it cannot be made private");
    return ERROR_SUCCESS;
}

} // namespace

LONG registryFolder(std::string& folder) {
    const std::string base = configFolder();
    if (!makeFolders(base, kFolderMode))
        return refuseErrno(errno, base, "the folder cannot be made");
    const std::string suite = joinPath(base, kSuiteFolderName);
    if (LONG rc = resolve(suite, folder); rc != ERROR_SUCCESS)
        return rc;
    // EEXIST covers whatever already stands there; O_DIRECTORY and the owner check below decide
    // whether it will do.
    if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return refuseErrno(errno, suite, "the folder cannot be made");
    const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return refuseErrno(errno, suite, "the folder cannot be opened");
    return keepPrivate(fd, kFolderMode, suite, "folder");
}

LONG makePrivateFile(const std::string& path, std::string& real) {
    if (LONG rc = resolve(path, real); rc != ERROR_SUCCESS)
        return rc;
    // Without O_EXCL or O_TRUNC an existing file opens with its contents kept.
    const UniqueFd fd(open(real.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!fd)
        return refuseErrno(errno, path, "the file cannot be opened");
    return keepPrivate(fd, kFileMode, path, "file");
}

const std::string& storeRefusal() {
    return t_storeRefusal;
}

void setStoreRefusal(std::string why) {
    t_storeRefusal = std::move(why);
}

} // namespace platform::registry
