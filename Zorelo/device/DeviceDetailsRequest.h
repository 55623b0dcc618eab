#pragma once
// Asking a device of type 0, 3 or 6 for its details.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"

// Up to three REQ_GET_DETAILS exchanges until one answer parses. False when
// none did; details then keep what the last successful parse left.
[[nodiscard]] bool GetDetails(DWORD deviceType, DevDetails& details, const SendContext& context);
