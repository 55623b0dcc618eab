#pragma once
// A key of the settings store written out as the lines of a REGEDIT4 file:
// the key's line, its values in the order they were set, then its subkeys.

#include "platform/registry/Registry.h"

#include <string>
#include <vector>

// The key's lines, or its Win32 error when it cannot be read.
[[nodiscard]] LONG ListKey(platform::registry::HKEY root, const std::string& rootName,
                           const std::string& path, std::vector<std::string>& lines);
