#pragma once
// One synchronisation of the connected device with the server: connect,
// answer the server's commands, pass its frames through to the device, and
// always end by giving the port back and reporting the result.

#include "platform/WinTypes.h"

// Thread procedure; the parameter is the main dialog's ServerSessionDialog.
// 1 after the end phase, 0 after "WIZ" or without translations.
UINT InternetThread(void* parameter);
