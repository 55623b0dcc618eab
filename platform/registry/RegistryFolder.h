#pragma once
// Where the registry files live, and how they are made private before the
// database engine touches them. Each path is taken where it leads by the
// link rule, and what is opened there is no link.

#include "platform/WinTypes.h"

#include <string>

namespace platform::registry {

// $XDG_CONFIG_HOME/Corvantis, else ~/.config/Corvantis, named by where it
// leads; made when missing and kept at 0700, and refused when that is
// another user's. Gives a Win32 error when no private folder can be had.
[[nodiscard]] LONG registryFolder(std::string& folder);

// Where a file of the store leads, in real; made when missing and kept at
// 0600; refuses other users' files.
[[nodiscard]] LONG makePrivateFile(const std::string& path, std::string& real);

// Why this thread's last opening of a store was refused, naming the path and
// the cause; empty when it was not. Each opening sets it anew.
[[nodiscard]] const std::string& storeRefusal();
void setStoreRefusal(std::string why);

} // namespace platform::registry
