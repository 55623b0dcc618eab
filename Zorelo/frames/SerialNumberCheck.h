#pragma once
// Real serial numbers and the placeholders that stand where a device has none.

#include "platform/WinTypes.h"

#include <string>

// Neither 0 nor one of the placeholders 0xFFFFFFFC to 0xFFFFFFFF.
[[nodiscard]] bool IsRealSerialNumber(DWORD serialNumber);

// IsRealSerialNumber, logging what a placeholder stands for after the caller's text.
bool SerialNumber_Valid(const std::string& callerText, DWORD serialNumber);
