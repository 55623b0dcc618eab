/*
 * Converts between degrees and the unit's scaled coordinates, with the area code choosing offset
 * and direction for longitude.
 */
#include "database/DeviceUnits.h"

namespace {

constexpr double kUnitsPerDegree = 6000;
constexpr double kLatitudeOrigin = 49;
constexpr double kLongitudeOffset = 12000; // 2 degrees

} // namespace

int LatitudeToDeviceUnits(double latitude) {
    // Latitude 50.5 gives 1.5 * 6000 = 9000.
    return static_cast<int>((latitude - kLatitudeOrigin) * kUnitsPerDegree);
}

int LongitudeToDeviceUnits(double longitude, int area) {
    if (longitude < 0 || area == 0) {
        // Counts westward from 2 degrees east: longitude 1 gives 6000 and -1 gives 18000. Western
        // longitudes take this branch in every area.
        return static_cast<int>(kLongitudeOffset - kUnitsPerDegree * longitude);
    }
    if (area == 1) {
        // Counts eastward from 2 degrees: longitude 3 gives 6000.
        return static_cast<int>(kUnitsPerDegree * longitude - kLongitudeOffset);
    }
    return static_cast<int>(kUnitsPerDegree * longitude);
}

double DeviceUnitsToLatitude(WORD units) {
    // 9000 units give (90 + 2940) / 60 = 50.5 degrees.
    return (units / 100.0 + 2940) / 60;
}

double DeviceUnitsToLongitude(WORD units, int area) {
    if (area == 0) {
        // Above 12000 the result is west: 18000 gives -1.
        return units < kLongitudeOffset ? (kLongitudeOffset - units) / 100 / 60
                                        : -((units - kLongitudeOffset) / 100 / 60);
    }
    if (area == 1) {
        return (units + kLongitudeOffset) / 100 / 60;
    }
    return units / 100.0 / 60;
}
