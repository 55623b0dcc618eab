#pragma once
// What libudev tells of one device, in the terms of SerialPortInfo.h.

#include "platform/udev/SerialPortInfo.h"

#include <libudev.h>

#include <optional>

namespace platform::udev {

// The port of a tty device that has a USB device behind it; nothing for any other.
[[nodiscard]] std::optional<PortInfo> usbPortOf(udev_device* tty);
// The device-list line of a device; nothing for one that has no description.
[[nodiscard]] std::optional<PresentDevice> presentDeviceOf(udev_device* device);

} // namespace platform::udev
