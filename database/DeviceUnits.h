#pragma once
// Coordinates in the first-generation unit's units: 6000 to a degree (a
// hundredth of a minute of arc), latitude counted from 49 degrees north,
// longitude by an area code around 2 degrees east.

#include "platform/WinTypes.h"

// Truncated toward zero; callers keep the low 16 bits.
[[nodiscard]] int LatitudeToDeviceUnits(double latitude);
[[nodiscard]] int LongitudeToDeviceUnits(double longitude, int area);

[[nodiscard]] double DeviceUnitsToLatitude(WORD units);
[[nodiscard]] double DeviceUnitsToLongitude(WORD units, int area);
