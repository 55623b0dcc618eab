#pragma once
// The device types a unit names in its START answer, as "DEVICE" holds them.

#include "platform/WinTypes.h"

inline constexpr DWORD DEVICE_TYPE_0 = 0;
inline constexpr DWORD DEVICE_TYPE_2 = 2;
inline constexpr DWORD DEVICE_TYPE_3 = 3;
inline constexpr DWORD DEVICE_TYPE_OLDER = 5;
inline constexpr DWORD DEVICE_TYPE_6 = 6;
inline constexpr DWORD DEVICE_TYPE_UNKNOWN = static_cast<DWORD>(-1);

// Types 0, 3 and 6 carry the 1024-byte settings message and their details record.
[[nodiscard]] constexpr bool IsSecondGeneration(DWORD deviceType) {
    return deviceType == DEVICE_TYPE_0 || deviceType == DEVICE_TYPE_3 || deviceType == DEVICE_TYPE_6;
}
