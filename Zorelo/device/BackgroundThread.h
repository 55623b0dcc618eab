#pragma once
// The sync program's device thread: it owns the device port and performs
// every device operation outside a server pass-through, in the order its
// messages arrive. Others talk to it only by posting thread messages.

#include "platform/WinTypes.h"

#include <chrono>

// The rest after a keep-alive, and after one that failed.
inline constexpr auto kKeepAliveRest = std::chrono::milliseconds(5000);
inline constexpr auto kFailedKeepAliveRest = std::chrono::milliseconds(100);

// Thread procedure; the parameter is the main dialog, a DeviceThreadsDialog.
UINT BackgroundThread(void* dialog);
