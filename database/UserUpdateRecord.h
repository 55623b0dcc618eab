#pragma once
// The record a second-generation unit gives for each user location update,
// read only as far as its length allows.

#include "platform/WinTypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

enum class UserUpdateKind : BYTE { Added = 1, Deleted = 2, Nothing = 3 };

struct UserUpdate {
    BYTE kind = 0;
    DWORD serialNumber = 0;
    DWORD deletedLocation = 0; // Deleted
    BYTE countryCode = 0;      // Added, and the rest
    BYTE speedZone = 0;
    float latitude = 0;
    float longitude = 0;
    std::string description; // Windows-1252 bytes up to the first zero
};

// Bytes of count variable-length entries packed one after another: each is
// 10 + 2 x (its first byte & 0x1F) + (its second byte >> 3) long. Empty when
// an entry runs past the end of the bytes.
[[nodiscard]] std::optional<std::size_t> SizeOfVariableEntries(std::span<const BYTE> entries, int count);
[[nodiscard]] std::size_t SizeOfFixedEntries(int count);

// The fields of the record for its kind; empty when the record is shorter
// than a field it needs, or than its entries and description say.
[[nodiscard]] std::optional<UserUpdate> ParseUserUpdate(std::span<const BYTE> record);
