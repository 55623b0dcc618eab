#pragma once
// Thread priorities in the Windows scale the logs show, over the calling
// thread's nice value. Raising a priority needs a privilege most users lack;
// a refused change is logged and leaves the priority as it was.

#include "platform/WinTypes.h"

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

[[nodiscard]] int GetCurrentThreadPriority();
bool SetCurrentThreadPriority(int priority);
