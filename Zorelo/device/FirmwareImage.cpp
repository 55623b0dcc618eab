/*
 * Cuts a firmware image into length-prefixed records and maps the byte of a START answer to a
 * device type for the update. The records are views into the caller's image, so that buffer must
 * outlive them.
 */
#include "Zorelo/device/FirmwareUpdate.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::size_t kRecordHeaderSize = 6;
constexpr std::size_t kRecordLengthOffset = 4;

struct UpdatableType {
    BYTE startAnswer;
    DWORD deviceType;
};
constexpr UpdatableType kUpdatableTypes[] = {
    {0x03, 3}, {0x06, 6}, {0xBB, 0}, {0xBC, 3}, {0xBE, 6}, {0xDD, 2},
};

} // namespace

std::optional<std::vector<std::span<const BYTE>>> SplitFirmwareImage(std::span<const BYTE> image) {
    std::vector<std::span<const BYTE>> records;
    for (std::size_t at = 0; at < image.size();) {
        if (image.size() - at < kRecordHeaderSize)
            return std::nullopt;
        // A length field of 10 makes a record of 16 bytes, header included; a length of 0 still
        // moves on by 6, so the loop ends.
        const std::size_t size = kRecordHeaderSize + ReadLe16(image, at + kRecordLengthOffset);
        if (image.size() - at < size)
            return std::nullopt;
        records.push_back(image.subspan(at, size));
        at += size;
    }
    if (records.empty())
        return std::nullopt;
    return records;
}

std::optional<DWORD> UpdatableDeviceType(BYTE startAnswer) {
    const auto* found =
        std::find_if(std::begin(kUpdatableTypes), std::end(kUpdatableTypes),
                     [startAnswer](const UpdatableType& t) { return t.startAnswer == startAnswer; });
    return found == std::end(kUpdatableTypes) ? std::nullopt : std::optional(found->deviceType);
}
