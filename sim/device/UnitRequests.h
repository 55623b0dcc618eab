#pragma once
// Requests about the unit itself: reboots between its application and its
// boot loader, and writing its serial number.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

// Into the application (one payload byte, 0); the answer is the banner
// "ATV0" CR LF, then the device announces itself as after power-up.
[[nodiscard]] Reply reboot(DeviceSession& session, const Request& request);
// Into the boot loader; the answer is its banner "AT" CR LF.
[[nodiscard]] Reply rebootToBootLoader(DeviceSession& session, const Request& request);
// The unit's serial number (32-bit little-endian), kept in the details and the settings block.
[[nodiscard]] Reply setSerialNumber(DeviceSession& session, const Request& request);
// The details; the boot loader reports the board's serial number in them.
[[nodiscard]] Reply getDetails(DeviceSession& session, const Request& request);

} // namespace sim
