#pragma once
// Looks up files by name or by a pattern with '*' and '?' in its last
// component, with the results and error numbers of a Windows file search.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Windows compares file names without regard to the case of ASCII letters.
enum class NameCase { exact, ignored };

struct FindOptions {
    NameCase nameCase = NameCase::exact;
    // When false a symbolic link is described as itself, never as what it points to.
    bool followLinks = true;
};

// Seconds since 1970 (negative before it).
struct FileTimes {
    std::int64_t lastWrite = 0;
    std::int64_t lastAccess = 0;
    // The birth time where the filesystem keeps one, else the last status change.
    std::int64_t creation = 0;
};

struct FoundFile {
    std::string name; // file name without folder
    bool isFolder = false;
    bool readOnly = false; // the owner may not write it
    bool isLink = false;   // only when links are not followed
    std::uint64_t size = 0;
    std::uint64_t device = 0; // the filesystem it lives on
    FileTimes times;
};

struct FindResult {
    // ERROR_SUCCESS with at least one match; ERROR_FILE_NOT_FOUND when the
    // folder exists but nothing matches; ERROR_PATH_NOT_FOUND when the folder
    // is missing; ERROR_ACCESS_DENIED, or another mapped errno, otherwise.
    DWORD error = 0;
    std::vector<FoundFile> matches; // in name order
    // Set when reading the folder broke off: the matches are those found before.
    DWORD brokenOffError = 0;
};

[[nodiscard]] FindResult findFiles(const std::string& pattern, const FindOptions& options = {});

// '*' matches any run of characters, '?' any one; nothing else is special.
[[nodiscard]] bool matchesWildcard(std::string_view name, std::string_view pattern,
                                   NameCase nameCase = NameCase::exact);

// The attributes of one path, when it exists.
[[nodiscard]] bool statPath(const std::string& path, FoundFile& out, const FindOptions& options = {});

} // namespace platform
