#pragma once
// Writing the server's frames to the handed-over device port.

#include "Zorelo/device/PortFunctions.h"
#include "platform/WinTypes.h"

#include <span>

// Up to 15 attempts, until one writes at least a byte: true with that count.
// Only the count is looked at, not the write function's own result.
[[nodiscard]] bool WriteToPort(const DevicePort& port, const BYTE* bytes, DWORD count, DWORD& written);

// Waits until the port has sent everything written to it; true when it has.
// A port without a drain operation has nothing to wait for: false.
bool WaitForTransmitEmpty(const DevicePort& port);

// "%s: msg request %s)" when the three code bytes are equal, else each of them
// in decimal, hexadecimal and by name.
void LogRequestHeader(const char* prefix, std::span<const BYTE> frame);
