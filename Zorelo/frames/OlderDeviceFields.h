#pragma once
// Fields of the older device's memory: its settings block's size, its serial
// number and its dates.

#include "platform/WinTypes.h"

#include <ctime>
#include <span>

// The settings block: 160 bytes of the device's memory.
inline constexpr std::size_t kOlderSettingsSize = 160;
// The serial number of a device that has none.
inline constexpr DWORD kNoOlderSerialNumber = 0xFFFFFF;

// Three bytes, little-endian.
[[nodiscard]] DWORD DecodeSerialNumber(std::span<const BYTE, 3> bytes);
// The serial number that the settings block holds.
[[nodiscard]] DWORD SettingsBlockSerialNumber(std::span<const BYTE, kOlderSettingsSize> block);

// A little-endian day number counted from 1 January 2001 as day 1, or from
// 2000 when 2001 would put it after today; 0xFF in either byte means no date,
// given as today at 23:59:59. Local time.
[[nodiscard]] std::time_t DecodeDeviceDate(std::span<const BYTE, 2> bytes);
