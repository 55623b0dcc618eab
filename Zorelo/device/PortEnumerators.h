#pragma once
// The serial port enumerators: each fills a list of COM numbers, by its own
// means, from the port catalog. The sync program uses the one with
// descriptions; the others are the alternatives the suite keeps.

#include "platform/WinTypes.h"
#include "platform/udev/PortCatalog.h"

#include <string>
#include <string_view>
#include <vector>

// Non-empty and digits only (digits or colons when a colon is allowed): the part after "COM".
[[nodiscard]] bool IsPortNumberText(std::string_view text, bool colonAllowed);
// "COM" in any case, then what IsPortNumberText takes; the number is its decimal value.
[[nodiscard]] bool QualifyingPortNumber(std::string_view name, bool colonAllowed, DWORD& number);

// Numbers and descriptions of every port, the lists emptied first. False, with
// the last error set, when no port could be listed because a source failed.
[[nodiscard]] bool EnumeratePortsWithDescriptions(platform::udev::PortCatalog& catalog,
                                                  std::vector<DWORD>& numbers,
                                                  std::vector<std::string>& descriptions);
// The same for the one port at the device path given.
[[nodiscard]] bool EnumerateDevicePortsWithDescriptions(platform::udev::PortCatalog& catalog,
                                                        const std::string& devicePath,
                                                        std::vector<DWORD>& numbers,
                                                        std::vector<std::string>& descriptions);

// COM1 to COM255 whose port opens, or is refused as in use or failing. Always true.
[[nodiscard]] bool EnumeratePortsByOpening(platform::udev::PortCatalog& catalog, std::vector<DWORD>& numbers);
// COM1 to COM255 whose device is a character device, as a default configuration
// query finds them without opening. Always true.
[[nodiscard]] bool EnumeratePortsByDefaultConfig(platform::udev::PortCatalog& catalog,
                                                 std::vector<DWORD>& numbers);
// The ports among the device names ("COM5"); false, with the last error set, when the names cannot be had.
[[nodiscard]] bool EnumeratePortsByDeviceNames(platform::udev::PortCatalog& catalog,
                                               std::vector<DWORD>& numbers);
// The ports among the printing system's port names ("COM5:"); as above.
[[nodiscard]] bool EnumeratePortsByPortNames(platform::udev::PortCatalog& catalog,
                                             std::vector<DWORD>& numbers);
// The ports among the serial port instances' device ids ("COM5"); as above.
[[nodiscard]] bool EnumeratePortsBySerialPortQuery(platform::udev::PortCatalog& catalog,
                                                   std::vector<DWORD>& numbers);
