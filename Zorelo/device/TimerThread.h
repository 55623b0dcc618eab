#pragma once
// The device thread's heartbeat: twice a second a WM_TIMER for
// BackgroundThread (one at a time, under the timer lock), and every few
// seconds a look for a device that came without a notification.

#include "platform/WinTypes.h"

#include <chrono>

inline constexpr auto kTimerTick = std::chrono::milliseconds(500);
// A check is due once more than this many whole seconds have passed.
inline constexpr std::time_t kUsbCheckSeconds = 3;

// Thread procedure; runs while g_bTimerRun is set. The parameter is not used.
UINT TimerThread(void* unused);
