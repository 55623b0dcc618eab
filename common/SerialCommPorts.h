#pragma once
// The serial ports the system lists under HKLM "HARDWARE\DEVICEMAP\SERIALCOMM"
// (one value per port, its data the port's name, such as COM1).

#include "platform/WinTypes.h"

#include <string>
#include <vector>

// The port names in enumeration order; an entry whose name or data does not
// fit is skipped, any other failure ends the list. The result of closing the
// key, or why it could not be opened (the list is then empty).
LONG GetSerialCommPorts(std::vector<std::string>& names);
// The same, and index: the position of the entry named "\Device\VCPO" (in any
// case), the chip vendor's virtual port; -1 when there is none.
LONG GetSerialCommPorts(std::vector<std::string>& names, int& index);
