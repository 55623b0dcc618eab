#pragma once
// A thread's identifier: the kernel's id of the thread, as 32 bits.

#include "platform/WinTypes.h"

#include <unistd.h>

namespace platform {

[[nodiscard]] inline DWORD currentThreadId() {
    return static_cast<DWORD>(gettid());
}

} // namespace platform
