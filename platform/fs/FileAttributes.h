#pragma once
// Windows file attributes over POSIX modes: read-only is the owner's missing
// write permission. Neither call ever acts through a symbolic link.

#include "platform/WinTypes.h"
#include "platform/fs/FindFiles.h"

#include <string>

namespace platform {

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// NORMAL when no other attribute applies, as Windows reports it.
[[nodiscard]] DWORD attributesOf(const FoundFile& file);

// Only the read-only attribute has a meaning here; a link has none of its own.
// A Win32 error number, 0 on success.
[[nodiscard]] DWORD setFileAttributes(const std::string& path, DWORD attributes);

// Removes a file, or a link itself. Like Windows it refuses a read-only file
// and a folder (ERROR_ACCESS_DENIED). A Win32 error number, 0 on success.
[[nodiscard]] DWORD deleteFile(const std::string& path);

} // namespace platform
