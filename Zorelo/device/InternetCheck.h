#pragma once
// The Download command's look at the internet connection.

#include "platform/WinTypes.h"

// 0 when a pass-through was granted earlier in this run (the dialog is told
// so) or when the computer is connected; otherwise the connection-state flags.
[[nodiscard]] DWORD CheckInternetConnection();
