#pragma once
// The permission bits of what a path names, for checks of what was made private.

#include <string>
#include <sys/stat.h>

namespace testing_support {

// Links followed; 0 where nothing is there.
[[nodiscard]] inline unsigned modeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace testing_support
