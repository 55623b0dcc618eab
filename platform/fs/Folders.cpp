#include "platform/fs/Folders.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/LinkRule.h"
#include "platform/fs/OwnerText.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr unsigned kPrivateFolderMode = 0700;
constexpr const char* kSuiteFolderName = "Corvantis";
// fchmodat2, which takes AT_EMPTY_PATH; not yet named by every C library.
#ifdef SYS_fchmodat2
constexpr long kFchmodat2 = SYS_fchmodat2;
#else
constexpr long kFchmodat2 = 452;
#endif

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return "/";
}

// A path where a folder should be, when it is something else.
std::string notAFolderText(const struct stat& info) {
    return S_ISLNK(info.st_mode) ? "the path is a link, not a folder" : "the path is not a folder";
}

std::optional<std::string> ensurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return std::nullopt;
    if (whyNotPrivateFolder(path))
        return std::nullopt;
    return path;
}

std::optional<std::string> refuse(std::string* whyNot, std::string reason) {
    if (whyNot)
        *whyNot = std::move(reason);
    return std::nullopt;
}

// Changes the mode of what an O_PATH descriptor holds, which needs no right
// to read it: only its owner's. False, with errno set, when it cannot.
bool changeMode(int pathFd, mode_t mode) {
    if (::syscall(kFchmodat2, pathFd, "", mode, AT_EMPTY_PATH) == 0)
        return true;
    // Kernels before 6.6 take no flags here, and older sandboxes answer a call
    // they do not know with EPERM; the caller checked the owner, so a real
    // refusal comes again below.
    if (errno != ENOSYS && errno != EINVAL && errno != EPERM)
        return false;
    return ::chmod(formatString("/proc/self/fd/%d", pathFd).c_str(), mode) == 0;
}

// A folder of the user's own with another mode (made by a mkdir, a copy, a
// restore) is made private, which lets the user write in it too; one of
// another user is refused.
std::optional<std::string> ownPrivateFolder(const std::string& path, std::string* whyNot) {
    if (mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return refuse(whyNot, "the folder cannot be made: " + errnoLine(errno));
    const ResolvedPath resolved = resolveByLinkRule(path);
    if (!resolved.ok())
        return refuse(whyNot, resolved.refusal);
    // What is checked is what is changed: where the path leads, and no link
    // put there after the check.
    const UniqueFd folder(::open(resolved.path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        const int err = errno;
        struct stat info {};
        if (err == ENOTDIR && lstat(resolved.path.c_str(), &info) == 0)
            return refuse(whyNot, notAFolderText(info));
        return refuse(whyNot, "the folder cannot be opened: " + errnoLine(err));
    }
    struct stat info {};
    if (fstat(folder.get(), &info) != 0)
        return refuse(whyNot, "the folder cannot be read: " + errnoLine(errno));
    const unsigned mode = info.st_mode & 07777;
    if (info.st_uid != getuid())
        return refuse(whyNot, foreignOwnerText("folder", info));
    if (mode == kPrivateFolderMode)
        return path;
    if (!changeMode(folder.get(), kPrivateFolderMode))
        return refuse(whyNot, formatString("the folder has mode %04o and cannot be made private: %s", mode,
                                           errnoLine(errno).c_str()));
    return path;
}

// The base folder the variable names, else the one under the home folder;
// made private with its missing parents where it is missing, as the XDG
// rules ask, so that every program finds it. Whoever then cannot use it
// says why.
std::string baseFolder(const char* variable, const char* underHome) {
    const char* named = std::getenv(variable);
    const std::string path =
        named && isFullPath(named) ? std::string(named) : joinPath(homeFolder(), underHome);
    (void)makeFolders(path, kPrivateFolderMode);
    return path;
}

} // namespace

std::optional<std::string> executablePath() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return std::nullopt;
    path.resize(static_cast<size_t>(length));
    return path;
}

std::string programFolder() {
    const auto exe = executablePath();
    return exe ? dirPath(*exe) : std::string(".");
}

std::string appDataFolder() {
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

std::string configFolder() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::string suiteDataFolderPath() {
    return joinPath(appDataFolder(), kSuiteFolderName);
}

std::optional<std::string> suiteDataFolder(std::string* whyNot) {
    const std::string base = appDataFolder();
    if (!makeFolders(base, kPrivateFolderMode))
        return refuse(whyNot, formatString("%s cannot be made: %s", base.c_str(), errnoLine(errno).c_str()));
    return ownPrivateFolder(joinPath(base, kSuiteFolderName), whyNot);
}

std::optional<std::string> privateTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && isFullPath(tmp) ? tmp : "/tmp";
    return ensurePrivateFolder(base + "/corvantis-temp-" + std::to_string(getuid()));
}

std::string privateRuntimeFolderPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && isFullPath(runtime))
        return joinPath(runtime, "corvantis");
    // Where a session without the variable finds the folder the login manager made for the user.
    const std::string userRuntime = "/run/user/" + std::to_string(getuid());
    if (!whyNotPrivateFolder(userRuntime))
        return joinPath(userRuntime, "corvantis");
    return "/tmp/corvantis-" + std::to_string(getuid());
}

std::optional<std::string> privateRuntimeFolder() {
    return ensurePrivateFolder(privateRuntimeFolderPath());
}

bool makeFolders(const std::string& path, unsigned mode) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            errno = ENOTDIR;
        return S_ISDIR(info.st_mode);
    }
    const std::string parent = dirPath(path);
    if (parent != path && !parent.empty() && parent != "." && !makeFolders(parent, mode))
        return false;
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

std::optional<std::string> whyNotPrivateFolder(const std::string& path) {
    const ResolvedPath resolved = resolveByLinkRule(path);
    if (!resolved.ok())
        return resolved.refusal;
    struct stat info {};
    if (lstat(resolved.path.c_str(), &info) != 0)
        return "the folder cannot be read: " + errnoLine(errno);
    if (!S_ISDIR(info.st_mode))
        return notAFolderText(info);
    if (info.st_uid != getuid())
        return foreignOwnerText("folder", info);
    if ((info.st_mode & 077) != 0)
        return formatString("the folder has mode %04o, which lets others in", info.st_mode & 07777);
    return std::nullopt;
}

} // namespace platform
