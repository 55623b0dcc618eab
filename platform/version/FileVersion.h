#pragma once
// Each executable of the suite carries its file version as a marked text
// ("CORVANTIS-FILE-VERSION:" and four dotted numbers), so the version of any
// file can be read back from the file itself.

#include <array>
#include <string>

namespace platform {

using FileVersion = std::array<unsigned, 4>;

enum class FileVersionStatus {
    Read,
    NoVersionInfo, // the file holds no marker or cannot be opened
    Unreadable,    // the file is marked, but no marked version can be read
};

struct FileVersionLookup {
    FileVersionStatus status = FileVersionStatus::NoVersionInfo;
    FileVersion version{};
};

// The version marked in a file.
[[nodiscard]] FileVersionLookup readFileVersion(const std::string& path);

} // namespace platform
