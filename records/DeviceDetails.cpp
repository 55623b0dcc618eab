/*
 * Decodes a device's details answer into a DevDetails record, taking each field from a fixed
 * offset. The length and both end bytes are checked before the first field is written, so a
 * refused answer leaves the record as it was.
 */
#include "records/DeviceDetails.h"

#include "platform/LittleEndian.h"

#include <algorithm>

namespace {

constexpr std::size_t kSerialOffset = 1;
constexpr std::size_t kFirmwareOffset = 5;
constexpr std::size_t kCapabilitiesOffset = 6;
constexpr std::size_t kRawBytesOffset = 7;
constexpr std::size_t kFirstValueOffset = 11;
constexpr std::size_t kPacketSizeOffset = 13;

constexpr BYTE kNoFirmwareBit = 3;

DWORD bitOf(BYTE bits, BYTE bit) {
    return (bits >> bit) & 1u;
}

} // namespace

bool ParseDetailsAnswer(std::span<const BYTE> answer, DevDetails& details) {
    // The size comes first: front() and back() must not be called on an empty span.
    if (answer.size() != kDetailsAnswerSize || answer.front() != kDetailsAnswerStart ||
        answer.back() != kDetailsAnswerEnd)
        return false;
    const BYTE firmware = answer[kFirmwareOffset];
    const BYTE capabilities = answer[kCapabilitiesOffset];
    details.dwSerialNumber = ReadLe32(answer, kSerialOffset);
    // One byte holds both numbers, four bits each: 0x23 is major 2, minor 3.
    details.dwFirmwareMajor = firmware >> 4;
    details.dwFirmwareMinor = firmware & 0x0F;
    // Takes bytes 7 to 10, ending right before the first value at 11.
    std::copy_n(answer.begin() + kRawBytesOffset, details.abRawBytes.size(), details.abRawBytes.begin());
    details.dwCapability0 = bitOf(capabilities, 0);
    details.dwCapability1 = bitOf(capabilities, 1);
    details.dwCapability2 = bitOf(capabilities, 2);
    details.dwNoFirmware = bitOf(capabilities, kNoFirmwareBit);
    details.dwFirstValue = ReadLe16(answer, kFirstValueOffset);
    details.dwPacketSize = ReadLe16(answer, kPacketSizeOffset);
    return true;
}

bool CopyDevDetails(const DevDetails& source, DevDetails& destination) {
    destination = source;
    // The copy cannot fail, so the result is true in every case.
    return true;
}
