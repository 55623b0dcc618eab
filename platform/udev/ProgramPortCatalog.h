#pragma once
// The port catalog the programs use: the ports CORVANTIS_PORTS names first,
// then the system's USB serial ports.

#include "platform/udev/PortCatalog.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::udev {

struct ProgramPortCatalog {
    std::unique_ptr<PortCatalog> catalog;
    // What the program should log: refused entries, and a system source that
    // cannot list or cannot report changes.
    std::vector<std::string> problems;
};

// environmentValue is the variable's value, null when it is not set.
[[nodiscard]] ProgramPortCatalog openProgramPortCatalog(const char* environmentValue);

} // namespace platform::udev
