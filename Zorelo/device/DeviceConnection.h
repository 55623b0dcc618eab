#pragma once
// START COMMUNICATION, and the connection sequence that follows it on the
// port where the device announced itself: the device type, what the shell
// needs of that type, and a check of the link with keep-alives.

#include "Zorelo/device/DeviceThreadsDialog.h"
#include "Zorelo/device/PortContext.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/StartCommunication.h"
#include "platform/WinTypes.h"

// What a connection leaves for the device thread.
struct DeviceConnection {
    DWORD deviceType = 0;
    ConnectionValues values; // those the START frame carried
};

// Sends START COMMUNICATION on the open port. True when an answer was read,
// also one that names no type; the type is then DEVICE_TYPE_UNKNOWN. False
// when the frame could not be written (the type untouched) or nothing
// answered. The type also goes to g_dwDevice once an answer was waited for.
[[nodiscard]] bool SendCommStart(const PortContext& port, DWORD& deviceType, ConnectionValues& values);

// The whole sequence on the open global port; true when the device counts
// as connected. A missing START answer or an unknown type asks
// BackgroundThread for a fresh scan.
[[nodiscard]] bool ConnectDevice(const PortContext& port, DeviceConnection& connection,
                                 DeviceThreadsDialog& dialog);
