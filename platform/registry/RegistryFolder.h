#pragma once
// Where the registry files live, and how they are made private before the
// database engine touches them.

#include "platform/WinTypes.h"

#include <string>

namespace platform::registry {

// $XDG_CONFIG_HOME/Corvantis, else ~/.config/Corvantis, named through the
// real path of the folder above it; made when missing and kept at 0700, and
// refused when it is a link or another user's. Gives a Win32 error when no
// private folder can be had.
[[nodiscard]] LONG registryFolder(std::string& folder);

// Makes the file when missing and keeps it at 0600; refuses links and files
// of other users.
[[nodiscard]] LONG makePrivateFile(const std::string& path);

} // namespace platform::registry
