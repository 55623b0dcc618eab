#pragma once
// The device port lent by BackgroundThread for a pass-through: asked for
// with WM_START_PASSTHROUGH, granted with WM_USB_HANDLE to the asking
// thread's queue, refused with WM_INTERNET_THREAD_END (0, -1) to that queue.

#include "platform/WinTypes.h"

#include <chrono>

struct PortHandOver {
    enum class Outcome { Granted, Refused, TimedOut };
    Outcome outcome = Outcome::TimedOut;
    HANDLE port = INVALID_HANDLE_VALUE;
};

inline constexpr std::chrono::seconds kHandOverWait{20};

// Asks for the port and waits for the answer, again after an invalid handle.
[[nodiscard]] PortHandOver TakePortOver();
