/*
 * Takes paths apart and joins them purely as text, without asking the file system, so links and
 * ".." get no special treatment.
 */
#include "platform/fs/PathPolicy.h"

namespace platform {

bool isFullPath(std::string_view path) {
    return !path.empty() && path.front() == kPathSeparator;
}

std::string dirPath(std::string_view path) {
    // "/a" gives the empty text, not "/", so a caller that opens the folder must handle that case.
    const auto slash = path.rfind(kPathSeparator);
    return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash));
}

std::string fileName(std::string_view path) {
    const auto slash = path.rfind(kPathSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "x/a.tar.gz" gives "a.tar", and ".profile" stays whole.
std::string moduleName(std::string_view path) {
    std::string name = fileName(path);
    const auto dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += kPathSeparator;
    path += name;
    return path;
}

} // namespace platform
