#include "platform/fs/RealFolder.h"

#include "platform/fs/PathPolicy.h"

#include <climits>
#include <cstdlib>

namespace platform {

std::optional<std::string> withRealFolder(const std::string& path) {
    const std::string folder = dirPath(path);
    char resolved[PATH_MAX];
    // A file at the root has the empty text before its separator.
    if (!::realpath(folder.empty() ? "/" : folder.c_str(), resolved))
        return std::nullopt;
    const std::string real(resolved);
    return joinPath(real == "/" ? "" : real, fileName(path));
}

} // namespace platform
