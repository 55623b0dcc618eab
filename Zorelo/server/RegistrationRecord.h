#pragma once
// The owner's registration record: 720 bytes per unit, kept by the
// registration wizard under "Registration" of the sync settings key and
// named by the unit's serial-number text.

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <ctime>
#include <string>

inline constexpr std::size_t kRegistrationRecordSize = 720;
using RegistrationRecord = std::array<BYTE, kRegistrationRecordSize>;

namespace registration_record {
inline constexpr std::size_t kSerialText = 0;
inline constexpr std::size_t kSerialTextSize = 12;
inline constexpr std::size_t kRegisteredAt = 12; // 32-bit seconds since 1970; 0: not registered
inline constexpr std::size_t kValue = 16;        // 32-bit
// Where the owner's texts begin, and the two one-byte fields.
inline constexpr std::array<std::size_t, 13> kTexts{20,  70,  121, 133, 197, 261, 293,
                                                    325, 336, 368, 400, 432, 464};
inline constexpr std::array<std::size_t, 2> kFlags{120, 335};
} // namespace registration_record

inline constexpr const char* kSyncSettingsKey = "Software\\Corvantis\\CorvantisSync Settings";
inline constexpr const char* kRegistrationKey = "Software\\Corvantis\\CorvantisSync Settings\\Registration";

// Reads the record of the serial text into the buffer (at most its size);
// a missing record leaves the buffer as it was. Creates the key when absent. Always 1.
BOOL ReadRegistrationRecord(const std::string& serialText, RegistrationRecord& record);

[[nodiscard]] DWORD RegistrationTime(const RegistrationRecord& record);

// The record that stands in for a Dutch unit's registration: the serial text,
// the time given, the value 1 and "NL Unit" or "00000" in the owner's fields.
[[nodiscard]] RegistrationRecord DutchPlaceholderRecord(const std::string& serialText, std::time_t now);
