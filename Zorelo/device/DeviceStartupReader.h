#pragma once
// A diagnostic reader of what a device sends after it starts up.

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

#include <vector>

inline constexpr std::size_t kStartupBytes = 200;

// Reads the port one byte at a time, logging each, until 200 bytes came; at
// above-normal priority, dropped to below-normal at the end. Ends early,
// with what it has, when a read fails or the flag is cleared.
std::vector<BYTE> ReadDeviceStartup(const DevicePort& port, const char* portName, const RunFlag& canRun);
