#pragma once
// Each executable of the suite carries its file version as a marked text
// ("CORVANTIS-FILE-VERSION:" and four dotted numbers), so the version of any
// file can be read back from the file itself.

#include <array>
#include <optional>
#include <string>

namespace platform {

using FileVersion = std::array<unsigned, 4>;

// The version marked in a file; nothing when the file holds none or cannot be read.
[[nodiscard]] std::optional<FileVersion> readFileVersion(const std::string& path);

} // namespace platform
