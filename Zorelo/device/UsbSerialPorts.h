#pragma once
// The ports the device may sit on: those whose description is that of the
// device's USB serial converter.

#include "platform/WinTypes.h"
#include "platform/udev/PortCatalog.h"

#include <string>
#include <vector>

// Fills both lists from the catalog and keeps, in order, the ports described
// exactly as the converter is; returns how many were kept.
int FindUSBSerialPorts(platform::udev::PortCatalog& catalog, std::vector<DWORD>& numbers,
                       std::vector<std::string>& descriptions);
