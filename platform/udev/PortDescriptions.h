#pragma once
// The device description Windows shows for a USB serial port, derived from
// the ids and the driver of the device behind it.

#include "platform/udev/SerialPortInfo.h"

#include <string>

namespace platform::udev {

// By the port's vendor and product ids, else its driver; else the product
// string the device gives (empty when it gives none).
[[nodiscard]] std::string windowsPortDescription(const PortInfo& port);

} // namespace platform::udev
