#pragma once
// How a unit's serial number is written in logs and in the server database.

#include "platform/WinTypes.h"

#include <string>

// A lettered serial ('C', 'M' or 'R' in the top byte) as the letter, the third
// byte in three digits and the low 16 bits in five; any other as a number.
[[nodiscard]] std::string FormatSerialNumber(DWORD serialNumber);
