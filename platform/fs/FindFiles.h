#pragma once
// Looks up files by name or by a pattern with '*' and '?' in its last
// component, with the results and error numbers of a Windows file search.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FoundFile {
    std::string name; // file name without folder
    bool isFolder = false;
    bool readOnly = false; // the owner may not write it
    std::uint64_t size = 0;
};

struct FindResult {
    // ERROR_SUCCESS with at least one match; ERROR_FILE_NOT_FOUND when the
    // folder exists but nothing matches; ERROR_PATH_NOT_FOUND when the folder
    // is missing; ERROR_ACCESS_DENIED, or another mapped errno, otherwise.
    DWORD error = 0;
    std::vector<FoundFile> matches; // in name order
};

[[nodiscard]] FindResult findFiles(const std::string& pattern);

// '*' matches any run of characters, '?' any one; nothing else is special.
[[nodiscard]] bool matchesWildcard(std::string_view name, std::string_view pattern);

// The attributes of one path, when it exists.
[[nodiscard]] bool statPath(const std::string& path, FoundFile& out);

} // namespace platform
