#include "platform/fs/Folders.h"

#include "platform/fs/PathPolicy.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr unsigned kPrivateFolderMode = 0700;
constexpr const char* kSuiteFolderName = "Corvantis";

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return "/";
}

std::optional<std::string> ensurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolder(path))
        return std::nullopt;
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
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && isFullPath(data))
        return data;
    return homeFolder() + "/.local/share";
}

std::optional<std::string> suiteDataFolder() {
    const std::string base = appDataFolder();
    if (!makeFolders(base, kPrivateFolderMode))
        return std::nullopt;
    return ensurePrivateFolder(joinPath(base, kSuiteFolderName));
}

std::optional<std::string> privateTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && isFullPath(tmp) ? tmp : "/tmp";
    return ensurePrivateFolder(base + "/corvantis-temp-" + std::to_string(getuid()));
}

std::optional<std::string> privateRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && isFullPath(runtime))
        return ensurePrivateFolder(joinPath(runtime, "corvantis"));
    return ensurePrivateFolder("/tmp/corvantis-" + std::to_string(getuid()));
}

bool makeFolders(const std::string& path, unsigned mode) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::string parent = dirPath(path);
    if (parent != path && !parent.empty() && parent != "." && !makeFolders(parent, mode))
        return false;
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace platform
