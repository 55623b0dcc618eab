#pragma once
// COM numbers for ports: each port identity gets the next free number the
// first time it is seen and keeps it for the life of the program, so that
// per-port counters and log lines follow the port through replugging.

#include "platform/WinTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::udev {

// The highest number a COM port has.
inline constexpr DWORD kHighestPortNumber = 255;

class PortNumbers {
public:
    // The identity's number, from 1 up; the path is where the number now
    // leads. 0 when every number is taken.
    [[nodiscard]] DWORD numberFor(const std::string& identity, const std::string& path);
    // Where the number led last; nothing for a number never given.
    [[nodiscard]] std::optional<std::string> pathOf(DWORD number) const;

private:
    std::map<std::string, DWORD> m_numbers;
    std::vector<std::string> m_paths; // [number - 1]
};

} // namespace platform::udev
