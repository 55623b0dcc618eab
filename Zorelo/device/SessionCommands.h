#pragma once
// The commands of a connected session, each answered by the device type's
// acknowledgement: keep-alive, end of communication, progress display and
// deleting a stored location. True when acknowledged.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

[[nodiscard]] bool KeepAlive(DWORD deviceType, const SendContext& context);
[[nodiscard]] bool EndCommunication(DWORD deviceType, const SendContext& context);
[[nodiscard]] bool SetProgress(DWORD deviceType, BYTE percent, const SendContext& context);
[[nodiscard]] bool DeleteLocation(DWORD deviceType, DWORD locationId, const SendContext& context);

// Keeps the time-out a pass-through asks for; returns the previous one.
// No device routine reads it.
DWORD SetTimeoutOverride(DWORD timeout);
