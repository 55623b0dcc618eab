#pragma once
// What the suite knows of a serial port: where it is, what the USB device
// behind it says of itself, and the description Windows would show for it.

#include "platform/WinTypes.h"

#include <string>

namespace platform::udev {

// Device-change events, as the device-change notification numbers them.
inline constexpr DWORD DBT_DEVICEARRIVAL = 0x8000;
inline constexpr DWORD DBT_DEVICEREMOVECOMPLETE = 0x8004;

struct PortInfo {
    std::string path; // the device node, e.g. /dev/ttyUSB0
    // The same when the port comes back (for a real one: in the same USB socket); the path when empty.
    std::string identity;
    DWORD number = 0;      // the port's COM number, given by the catalog; 0 = none yet
    std::string vendorId;  // four lower-case hex digits, e.g. "0403"
    std::string productId; // four lower-case hex digits
    std::string driver;
    std::string manufacturer;
    std::string product;
    std::string serialNumber;
    std::string description; // the device description Windows shows, e.g. "USB Serial Port"
};

struct PortChange {
    DWORD event = DBT_DEVICEARRIVAL; // DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
    PortInfo port;
};

// One line of the device list: a device class and a device's description.
struct PresentDevice {
    std::string className;
    std::string description;
};

} // namespace platform::udev
