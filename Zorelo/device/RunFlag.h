#pragma once
// A thread's permission to go on: set while it may, cleared by another thread
// to make its device exchange give up instead of trying again.

#include "platform/WinTypes.h"

#include <atomic>

using RunFlag = std::atomic<BOOL>;

[[nodiscard]] inline bool CanRun(const RunFlag& flag) {
    return flag.load(std::memory_order_acquire) != FALSE;
}
