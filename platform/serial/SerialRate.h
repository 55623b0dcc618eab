#pragma once
// The line rate in bits per second, any rate the driver can make.
// Kept apart because the kernel's termios2 clashes with <termios.h>.

#include "platform/WinTypes.h"

namespace platform::serial {

// 0 or the errno of the refusal.
[[nodiscard]] int setLineRate(int fd, DWORD rate);
[[nodiscard]] int lineRate(int fd, DWORD& rate);

} // namespace platform::serial
