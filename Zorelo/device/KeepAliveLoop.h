#pragma once
// Keep-alives until the device acknowledges one, a removal is counted or
// the retries are spent.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <chrono>

// Each keep-alive goes out with the time-out pair (2, 2), whatever the
// context says; a failed one is followed by the interval, the last one too.
// True when one was acknowledged.
[[nodiscard]] bool KeepAliveLoop(DWORD deviceType, const SendContext& context, DWORD retries,
                                 std::chrono::milliseconds interval);
