#pragma once
// How key and value names compare: case-insensitively, as the ANSI registry
// functions of a Western Windows fold them.

#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// The name in capitals: the ASCII letters and the other letters of
// Windows-1252 are folded, everything else is kept byte for byte.
[[nodiscard]] std::string foldName(std::string_view name);

// The names of a backslash-separated key path; empty parts are skipped, so
// a leading or doubled backslash does no harm.
[[nodiscard]] std::vector<std::string_view> splitKeyPath(const char* path);

} // namespace platform::registry
