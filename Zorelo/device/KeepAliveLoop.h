#pragma once
// Keep-alives until the device acknowledges one, a removal is counted or
// the retries are spent.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/DeviceConnection.h"
#include "platform/WinTypes.h"

#include <chrono>

// Each keep-alive goes out with the time-out pair (2, 2), whatever the
// context says; a failed one is followed by the interval, the last one too.
// The older device, which has no keep-alive request, is kept with a read of
// its identity in its own frames. True when one was answered.
[[nodiscard]] bool KeepAliveLoop(const DeviceConnection& connection, const SendContext& context,
                                 DWORD retries, std::chrono::milliseconds interval);
