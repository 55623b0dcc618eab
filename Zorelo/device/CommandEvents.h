#pragma once
// The events of the device commands beyond those of the send patterns.

#include "Zorelo/device/DeviceEvents.h"

inline constexpr auto EVENT_DETAILS_FAILED =
    static_cast<DeviceEvent>(0xC002001E); // reading the details failed
inline constexpr auto EVENT_REBOOT_FAILED =
    static_cast<DeviceEvent>(0xC0020028); // no announcement of the mode asked for
inline constexpr auto EVENT_SHORT_WRITE =
    static_cast<DeviceEvent>(0x80020040); // fewer bytes written than the frame holds
inline constexpr auto EVENT_NOT_UPDATABLE =
    static_cast<DeviceEvent>(0xC0020041); // the START answer names no updatable type
inline constexpr auto EVENT_NO_FIRMWARE_VERSION =
    static_cast<DeviceEvent>(0xC0020042); // no version found for the device
inline constexpr auto EVENT_NO_FIRMWARE_ROW =
    static_cast<DeviceEvent>(0xC0020043); // no Firmware row for version, type, country
inline constexpr auto EVENT_START_FIRMWARE_REFUSED = static_cast<DeviceEvent>(0xC0020044);
inline constexpr auto EVENT_END_FIRMWARE_REFUSED = static_cast<DeviceEvent>(0xC0020045);
inline constexpr auto EVENT_FIRMWARE_UNFINISHED =
    static_cast<DeviceEvent>(0xC0020046); // not finished within its attempts
inline constexpr auto EVENT_NO_SERIAL_NUMBER =
    static_cast<DeviceEvent>(0xC0020048); // a placeholder serial number
inline constexpr auto EVENT_DATABASE_ACTION = static_cast<DeviceEvent>(0x40020058);
inline constexpr auto EVENT_PCB_SERIAL_NOT_STORED = static_cast<DeviceEvent>(0xC0020064);
