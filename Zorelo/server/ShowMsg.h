#pragma once
// What the main dialog shows while a pass-through forwards the server's
// requests, and the two flags that follow the kind of request under way.

#include "platform/WinTypes.h"

// The status message of the request code (as received, flags included) to
// the main window; codes without one change nothing.
void ShowMsg(BYTE code);
