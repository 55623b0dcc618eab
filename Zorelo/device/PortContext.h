#pragma once
// What the device threads call every device routine with: the port
// operations, the port's configuration, the caller's run flag and the
// configured time-out T, over the one open device port.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

// The event category of every device request of the sync program.
inline constexpr WORD kDeviceEventCategory = 2;

struct PortContext {
    PortFunctions functions;
    PortConfig config; // its name is the port's path
    const RunFlag* canRun = nullptr;
    DWORD timeout = 1; // T, seconds

    // One request on the open port with the time-out pair given, or (T, 3T).
    // Without port operations the request fails instead of calling nothing.
    [[nodiscard]] SendContext Request(const char* logText, DWORD readTimeout, DWORD overallTimeout) const;
    [[nodiscard]] SendContext Request(const char* logText) const;
    // The open device port with these operations.
    [[nodiscard]] DevicePort Port() const;
    [[nodiscard]] bool HasTransfer() const { return functions.pReadFnc && functions.pWriteFnc; }
};
