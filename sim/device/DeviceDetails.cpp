/*
 * Builds the fixed-size body of the details answer by starting from zeros and writing each field
 * at its offset, numbers of several bytes lowest byte first.
 */
#include "sim/device/DeviceDetails.h"

#include "sim/device/ByteFields.h"

namespace sim {

namespace {

// The last field, two bytes at offset 12, ends exactly here; a further field needs a larger body.
constexpr std::size_t kBodySize = 14;
// Offsets within the body (one less than within the answer).
constexpr std::size_t kSerialNumber = 0;
constexpr std::size_t kFirmware = 4;
constexpr std::size_t kCapabilities = 5;
constexpr std::size_t kHardware = 6;
constexpr std::size_t kProtocolLevel = 10;
constexpr std::size_t kPacketSize = 12;

// GPS, radar and laser receivers fitted.
constexpr std::uint8_t kFittedReceivers = 0x07;
constexpr std::uint8_t kNoFirmwareBit = 0x08;
// Board revision 2.1, assembly 0x0A.
constexpr std::uint32_t kHardwareBytes = 0x000A0102;
constexpr std::uint16_t kProtocolLevelValue = 2;

} // namespace

Bytes detailsBody(const DeviceDetails& details) {
    Bytes body(kBodySize, 0);
    putLittleEndian(body, kSerialNumber, details.serialNumber, 4);
    // Both numbers share one byte, major in the upper half: version 3.4 becomes 0x34. The masks
    // keep a number above 15 from spilling over.
    body[kFirmware] =
        static_cast<std::uint8_t>((details.firmwareMajor & 0x0F) << 4 | (details.firmwareMinor & 0x0F));
    body[kCapabilities] = kFittedReceivers | (details.noFirmware ? kNoFirmwareBit : 0);
    putLittleEndian(body, kHardware, kHardwareBytes, 4);
    putLittleEndian(body, kProtocolLevel, kProtocolLevelValue, 2);
    putLittleEndian(body, kPacketSize, details.packetSize, 2);
    return body;
}

} // namespace sim
