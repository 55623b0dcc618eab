#pragma once
// How a unit's serial number is written in logs and in the server database.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

// A lettered serial ('C', 'M' or 'R' in the top byte) as the letter, the third
// byte in three digits and the low 16 bits in five; any other as a number.
[[nodiscard]] std::string FormatSerialNumber(DWORD serialNumber);
// Nine characters read as the lettered form (whatever the letter), any other
// length as a number; 0 when the text is no serial number.
[[nodiscard]] DWORD DeformatSerialNumber(std::string_view text);

// The same on a value in network byte order, always in the lettered form.
[[nodiscard]] std::string FormatNetworkSerialNumber(DWORD networkSerialNumber);
[[nodiscard]] DWORD DeformatNetworkSerialNumber(std::string_view text);
