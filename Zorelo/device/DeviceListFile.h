#pragma once
// "KtDevLog.txt" in the user's suite folder: one line per present device, its
// class and description, for whoever has to find out what was plugged in.

#include "platform/udev/PortCatalog.h"

// Best effort: a file that cannot be had is left as it is, and nothing is reported.
void DumpDeviceList(platform::udev::PortCatalog& catalog);
