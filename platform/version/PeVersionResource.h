#pragma once
// The version resource of a Windows PE image (an .exe, .dll or .sys file),
// read straight from the file, and the fixed file version inside it.

#include "platform/WinTypes.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;

struct VersionResource {
    // ERROR_RESOURCE_DATA_NOT_FOUND for a file without one, which is any file
    // that is no PE image; the mapped errno when the file cannot be read.
    DWORD error = 0;
    // The block was found (its size is known) but its bytes could not be read.
    bool unreadable = false;
    std::vector<BYTE> bytes; // the VS_VERSIONINFO block
};

[[nodiscard]] VersionResource readVersionResource(const std::string& path);

// The two halves of the file version of a version block's fixed part;
// nothing when the block has no fixed part.
struct FixedFileVersion {
    DWORD mostSignificant = 0;
    DWORD leastSignificant = 0;
};
[[nodiscard]] std::optional<FixedFileVersion> fixedFileVersion(std::span<const BYTE> resource);

} // namespace platform
