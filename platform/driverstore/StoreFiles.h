#pragma once
// File steps of the emulated driver store, each giving a Win32 result code.

#include "platform/WinTypes.h"

#include <string>

namespace platform::driverstore {

// The whole of a regular file; ERROR_FILE_NOT_FOUND when there is none.
[[nodiscard]] DWORD readWholeFile(const std::string& path, std::string& bytes);
// A new file that did not exist (ERROR_FILE_EXISTS otherwise), mode 0644.
[[nodiscard]] DWORD writeNewFile(const std::string& path, const std::string& bytes);
// The folder and its missing parents, mode 0755.
[[nodiscard]] DWORD makeStoreFolder(const std::string& path);

} // namespace platform::driverstore
