/*
 * Reads a unit's location update record from raw bytes, checking the length before it reads.
 * ParseUserUpdate takes the kind and serial number from the header, then reads a deleted location
 * or hands the record to parseAdded. There the description has no fixed place: it follows the
 * variable and fixed entries, whose sizes have to be worked out first.
 */
#include "database/UserUpdateRecord.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// Byte offsets, little-endian where wider than a byte.
constexpr std::size_t kKind = 1;
constexpr std::size_t kSerialNumber = 2;
constexpr std::size_t kHeaderEnd = 6;
constexpr std::size_t kDeletedLocation = 6;
constexpr std::size_t kDeletedEnd = 10;
constexpr std::size_t kCountryCode = 14;
constexpr std::size_t kSpeedZone = 15;
constexpr std::size_t kPointCount = 16;
constexpr std::size_t kFixedCount = 17;
constexpr std::size_t kDescriptionLength = 19;
constexpr std::size_t kEntries = 20;
constexpr std::size_t kLatitude = 22; // inside the first point entry
constexpr std::size_t kLongitude = 26;
constexpr std::size_t kAddedFieldsEnd = 30;
constexpr std::size_t kVariableEntryBase = 10;
constexpr std::size_t kFixedEntrySize = 12;

float floatAt(std::span<const BYTE> record, std::size_t offset) {
    const DWORD bits = ReadLe32(record, offset);
    float value = 0;
    // Copies the bits unchanged; converting the integer would give its numeric value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<UserUpdate> parseAdded(std::span<const BYTE> record, UserUpdate update) {
    if (record.size() < std::max(kEntries, kAddedFieldsEnd)) {
        return std::nullopt;
    }
    const std::optional<std::size_t> pointBytes =
        SizeOfVariableEntries(record.subspan(kEntries), record[kPointCount]);
    if (!pointBytes) {
        return std::nullopt;
    }
    // With one point entry of 17 bytes and two fixed entries, the description starts at 20 + 17 +
    // 24 = 61; a length of 5 then needs a record of at least 66 bytes.
    const std::size_t description = kEntries + *pointBytes + SizeOfFixedEntries(record[kFixedCount]);
    const std::size_t descriptionLength = record[kDescriptionLength];
    if (description + descriptionLength > record.size()) {
        return std::nullopt;
    }
    update.countryCode = record[kCountryCode];
    update.speedZone = record[kSpeedZone];
    update.latitude = floatAt(record, kLatitude);
    update.longitude = floatAt(record, kLongitude);
    const auto text = record.subspan(description, descriptionLength);
    update.description.assign(text.begin(), std::find(text.begin(), text.end(), BYTE{0}));
    return update;
}

} // namespace

std::optional<std::size_t> SizeOfVariableEntries(std::span<const BYTE> entries, int count) {
    std::size_t size = 0;
    for (int i = 0; i < count; ++i) {
        // Both length bytes must be there before they are read; 0x22 and 0x18 give 10 + 2 x 2 + 3
        // = 17.
        if (entries.size() < size + 2) {
            return std::nullopt;
        }
        size += kVariableEntryBase + 2 * (entries[size] & 0x1F) + (entries[size + 1] >> 3);
        // Keeps size within the bytes, so the next entry never starts past their end.
        if (size > entries.size()) {
            return std::nullopt;
        }
    }
    return size;
}

// A negative count gives 0 instead of a huge unsigned size.
std::size_t SizeOfFixedEntries(int count) {
    return static_cast<std::size_t>(std::max(count, 0)) * kFixedEntrySize;
}

std::optional<UserUpdate> ParseUserUpdate(std::span<const BYTE> record) {
    if (record.size() < kHeaderEnd) {
        return std::nullopt;
    }
    UserUpdate update;
    update.kind = record[kKind];
    update.serialNumber = ReadLe32(record, kSerialNumber);
    switch (static_cast<UserUpdateKind>(update.kind)) {
    case UserUpdateKind::Added:
        return parseAdded(record, update);
    case UserUpdateKind::Deleted:
        if (record.size() < kDeletedEnd) {
            return std::nullopt;
        }
        update.deletedLocation = ReadLe32(record, kDeletedLocation);
        return update;
    // Nothing, and kinds outside the enum, are accepted with just the kind and serial number
    // filled in.
    default:
        return update;
    }
}
