#pragma once
// How the suite reads file paths on this system: '/' separates folders and a
// path is full when it starts with one.

#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

[[nodiscard]] bool isFullPath(std::string_view path);
// The text before the last separator; "." when there is none.
[[nodiscard]] std::string dirPath(std::string_view path);
// The text after the last separator.
[[nodiscard]] std::string fileName(std::string_view path);
// The file name less its last extension, if it has one.
[[nodiscard]] std::string moduleName(std::string_view path);
// folder + separator + name.
[[nodiscard]] std::string joinPath(std::string_view folder, std::string_view name);

} // namespace platform
