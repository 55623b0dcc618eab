#pragma once
// The INF store: the folder of oem<N>.inf copies, each with its oem<N>.pnf
// that records where the copy came from.

#include "platform/WinTypes.h"

#include <string>

namespace platform::driverstore {

// Copies the INF as the first free oem<N>.inf with its .pnf, unless a copy
// with the same bytes is there already.
[[nodiscard]] DWORD copyIntoInfStore(const std::string& infFolder, const std::string& infText,
                                     const std::string& mediaLocation);
// Removes every copy with these bytes, and its .pnf.
[[nodiscard]] DWORD removeFromInfStore(const std::string& infFolder, const std::string& infText);

} // namespace platform::driverstore
