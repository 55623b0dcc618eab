#pragma once
// What the connection sequence reads of each kind of device once START
// COMMUNICATION named its type. True when the device counts as connected.

#include "Zorelo/device/DeviceConnection.h"

// Types 0, 3 and 6: details, then the settings block unless the device has no firmware.
[[nodiscard]] bool ConnectSettingsDevice(const PortContext& port, DWORD deviceType,
                                         DeviceThreadsDialog& dialog);
// Type 5: its identity and its 160-byte block in the older framing.
[[nodiscard]] bool ConnectOlderDevice(const PortContext& port, ConnectionValues values);
