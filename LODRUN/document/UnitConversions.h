#pragma once
// Distances and speeds as the windows show them, from the stored metric values.

#include "platform/WinTypes.h"

// Units: 0 miles, otherwise kilometres. Metres in; with alreadyScaled false
// they are first made kilometres.
[[nodiscard]] float ConvertDistance(float value, bool alreadyScaled, DWORD units);
// Metres per second in; miles per hour for units 0, km/h for 1, unchanged otherwise.
[[nodiscard]] float ConvertSpeed(float value, DWORD units);

inline constexpr float kMilesPerKilometre = 0.6213712f;
inline constexpr float kKilometresPerMile = 1.609344f;
