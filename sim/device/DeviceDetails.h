#pragma once
// What the device says about itself in its details answer.

#include "sim/common/HexText.h"

#include <cstdint>

namespace sim {

struct DeviceDetails {
    std::uint32_t serialNumber = 1234567;
    std::uint8_t firmwareMajor = 3;
    std::uint8_t firmwareMinor = 4;
    // The unit runs its boot code only: no application firmware.
    bool noFirmware = false;
    std::uint16_t packetSize = 4096;
    // The circuit board's own serial number, which the boot loader reports.
    std::uint32_t pcbSerialNumber = 7654321;
};

// The 14 bytes between the start byte and the checksum.
[[nodiscard]] Bytes detailsBody(const DeviceDetails& details);

} // namespace sim
